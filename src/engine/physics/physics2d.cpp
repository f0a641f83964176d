/*
 * Holds the process-wide physics settings and answers questions about the current world. Setters
 * check their input, write to the shared Settings() and, for layer changes, ask the current world
 * to filter its existing contacts again. A layers file is parsed into a copy first and taken over
 * only when all of it is valid. The queries at the end walk Box2D's own lists of bodies, fixtures
 * and contacts, and give an empty answer when there is no current world. LayerMask reads its names
 * from the same settings.
 */
#include "engine/physics/physics2d.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

// The matrix holds each pair twice and both halves must agree, because readers look at one only.
// Switching off 3 and 5 clears bit 5 in collides[3] and bit 3 in collides[5]. Callers check the
// range first, since an index beyond 31 would break both the array access and the shift.
void SetPair(PhysicsSettings& s, int a, int b, bool collide) {
  if (collide) {
    s.collides[a] |= 1u << b;
    s.collides[b] |= 1u << a;
  } else {
    s.collides[a] &= ~(1u << b);
    s.collides[b] &= ~(1u << a);
  }
}

// The settings outlive any world, so having none is normal and leaves nothing to filter.
void RefilterEverything() {
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->RefilterLayers(-1, -1);
}

// Reads a layers file into s; returns "" or the first error ("/json/pointer: expected ...").
std::string ParseLayerSettings(const nlohmann::json& root, PhysicsSettings& s) {
  if (!root.is_object()) return "(top level): expected an object with \"layers\" and \"ignore\"";
  auto layers = root.find("layers");
  if (layers == root.end() || !layers->is_array()) return "/layers: expected an array of layer names";
  // This bound keeps the writes to layerNames below inside its 32 entries.
  if (layers->size() > static_cast<size_t>(LayerMask::kLayerCount)) return "/layers: expected at most 32 names";
  s.layerNames.fill("");
  for (size_t i = 0; i < layers->size(); ++i) {
    const auto& name = (*layers)[i];
    const std::string where = "/layers/" + std::to_string(i);
    if (!name.is_string()) return where + ": expected a string";
    const std::string n = name.get<std::string>();
    // Empty names mark unnamed layers and may repeat; a real name may not, or looking it up would
    // be ambiguous. For ["A", "", "", "A"] the error is at /layers/3 and says that "A" is layer 0.
    for (size_t j = 0; j < i && !n.empty(); ++j)
      if (s.layerNames[j] == n) return where + ": expected a new name, \"" + n + "\" is layer " + std::to_string(j);
    s.layerNames[i] = n;
  }
  // Every pair collides until the ignore list switches it off, so a file without that list leaves
  // all of them colliding.
  s.collides.fill(0xffffffffu);
  auto ignore = root.find("ignore");
  if (ignore == root.end()) return "";
  if (!ignore->is_array()) return "/ignore: expected an array of [layer, layer] pairs";
  // An empty name gives -1 instead of the first unnamed layer, so an ignore pair containing "" is
  // reported as an error.
  auto layerIndex = [&s](const std::string& n) {
    for (int i = 0; i < LayerMask::kLayerCount; ++i)
      if (!n.empty() && s.layerNames[i] == n) return i;
    return -1;
  };
  for (size_t i = 0; i < ignore->size(); ++i) {
    const auto& pair = (*ignore)[i];
    const std::string where = "/ignore/" + std::to_string(i);
    if (!pair.is_array() || pair.size() != 2) return where + ": expected a pair [layer, layer]";
    int idx[2];
    for (int k = 0; k < 2; ++k) {
      const std::string at = where + "/" + std::to_string(k);
      if (!pair[k].is_string()) return at + ": expected a layer name";
      idx[k] = layerIndex(pair[k].get<std::string>());
      if (idx[k] < 0) return at + ": expected a layer named in /layers, not \"" + pair[k].get<std::string>() + "\"";
    }
    SetPair(s, idx[0], idx[1], false);
  }
  return "";
}

}  // namespace

Vector2 Physics2D::gravity() { return Settings().gravity; }
void Physics2D::SetGravity(Vector2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
    Debug::LogError("Physics2D.gravity: not a finite vector; ignored");
    return;
  }
  Settings().gravity = g;
}
int Physics2D::velocityIterations() { return Settings().velocityIterations; }
// At least one iteration is kept: 0 or a negative count is stored as 1.
void Physics2D::SetVelocityIterations(int n) { Settings().velocityIterations = n < 1 ? 1 : n; }
int Physics2D::positionIterations() { return Settings().positionIterations; }
void Physics2D::SetPositionIterations(int n) { Settings().positionIterations = n < 1 ? 1 : n; }

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
    Debug::LogError("Physics2D.IgnoreLayerCollision: layers must be 0..31, not " + std::to_string(layer1) + " and " +
                    std::to_string(layer2));
    return;
  }
  // Filtering contacts again is work for the world, so a call that changes nothing stops here.
  if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
  // SetPair takes whether the layers collide, the opposite of ignore.
  SetPair(Settings(), layer1, layer2, !ignore);
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->RefilterLayers(layer1, layer2);
}

// A layer out of range counts as not ignored. With bit 5 cleared in collides[3], shifting right by
// 5 brings that 0 to the lowest bit, and the pair 3 and 5 reads as ignored.
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return ((Settings().collides[layer1] >> layer2) & 1u) == 0;
}

void Physics2D::IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore) {
  if (!collider1 || !collider2) {
    Debug::LogError("Physics2D.IgnoreCollision: a collider is missing");
    return;
  }
  if (collider1 == collider2) return;
  PhysicsWorld::Of(collider1).SetIgnore(collider1, collider2, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* collider1, const Collider2D* collider2) {
  if (!collider1 || !collider2 || collider1 == collider2) return false;
  return PhysicsWorld::Of(collider1).IsIgnored(collider1, collider2);
}

std::string Physics2D::LoadLayerSettings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be opened";
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a syntax error comes back as a discarded value, which the next line turns
  // into a message. Comments in the file are accepted.
  nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
  if (root.is_discarded()) return path + ": expected JSON (the file does not parse)";
  // The parser writes names and pairs as it goes and may fail halfway, so it works on a copy. Only
  // names and matrix are copied back; gravity and iterations are not the file's to change.
  PhysicsSettings next = Settings();
  if (std::string error = ParseLayerSettings(root, next); !error.empty()) return path + ": " + error;
  Settings().layerNames = next.layerNames;
  Settings().collides = next.collides;
  RefilterEverything();
  return "";
}

// Takes just the layer fields from a default-built PhysicsSettings, so gravity and iteration
// counts survive the reset.
void Physics2D::ResetLayerSettings() {
  PhysicsSettings defaults;
  Settings().layerNames = defaults.layerNames;
  Settings().collides = defaults.collides;
  RefilterEverything();
}

// ---- LayerMask ----

int LayerMask::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  const auto& names = Settings().layerNames;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return ValidLayer(layer) ? Settings().layerNames[layer] : ""; }

// Names on layers 1 and 3 give binary 1010, which is 10. Layer 31 lands on the sign bit, so a mask
// with it is negative as an int.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
  uint32_t mask = 0;
  for (const std::string& n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
  return static_cast<int>(mask);
}

uint64_t Physics2D::PoseHash() {
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  if (!w) return 0;
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bits
  // Hashes the bit pattern, lowest byte first, so even 0 and -0 give different results.
  auto mix = [&h](float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i, bits >>= 8) h = (h ^ (bits & 0xffu)) * 1099511628211ull;
  };
  // The hash depends on the order of the body list. Box2D puts new bodies at its front, so equal
  // bodies created in another order hash differently.
  for (const b2Body* b = w->world().GetBodyList(); b; b = b->GetNext()) {
    const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
    mix(p.x);
    mix(p.y);
    mix(b->GetAngle());
    mix(v.x);
    mix(v.y);
    mix(b->GetAngularVelocity());
  }
  return h;
}

// Writes to who and at only when it returns true, and both must then point to valid storage.
bool Physics2D::DynamicBodyBeyond(float reach, const GameObject** who, Vector2* at) {
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  if (!w) return false;
  for (b2Body* b = w->world().GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
    const b2Vec2 p = b->GetPosition();
    // Comparisons with NaN are false, so a body whose position is not a number fails this test and
    // is reported. With a reach of 100, a body at (3, -120) is reported for its y.
    if (std::fabs(p.x) <= reach && std::fabs(p.y) <= reach) continue;
    const auto* state = reinterpret_cast<const BodyState*>(b->GetUserData().pointer);
    *who = state && state->transform ? state->transform->gameObject() : nullptr;
    *at = {p.x, p.y};
    return true;
  }
  return false;
}

namespace {

// Keeps the first body that passes. Returning true from ReportFixture asks Box2D for the next
// fixture, returning false ends the query.
class PointQuery : public b2QueryCallback {
 public:
  explicit PointQuery(b2Vec2 p) : point_(p) {}
  bool ReportFixture(b2Fixture* f) override {
    b2Body* b = f->GetBody();
    // Box2D reports fixtures whose enlarged bounding boxes overlap the query box, so TestPoint
    // must still decide whether the shape itself covers the point.
    if (f->IsSensor() || b->GetType() != b2_dynamicBody || !b->IsEnabled() || !f->TestPoint(point_)) return true;
    const auto* state = reinterpret_cast<const BodyState*>(b->GetUserData().pointer);
    if (!state || !state->rigidbody) return true;
    found = state->rigidbody;
    return false;
  }
  Rigidbody2D* found = nullptr;

 private:
  b2Vec2 point_;
};

}  // namespace

Rigidbody2D* Physics2D::DynamicBodyAt(Vector2 point) {
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  if (!w || !std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  PointQuery query({point.x, point.y});
  // The box reaches a millimetre to each side and only gathers candidates; the exact point is
  // tested in the callback.
  b2AABB box;
  box.lowerBound = {point.x - 0.001f, point.y - 0.001f};
  box.upperBound = {point.x + 0.001f, point.y + 0.001f};
  w->world().QueryAABB(&query, box);
  return query.found;
}

Physics2D::Census Physics2D::TakeCensus() {
  Census c;
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  if (!w) return c;
  b2World& world = w->world();
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    ++c.bodies;
    // Each bool adds 0 or 1. Disabled and static bodies are left out even if Box2D has them
    // flagged awake, as the solver does not move them.
    c.awakeBodies += b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody;
    c.dynamicBodies += b->GetType() == b2_dynamicBody;
    c.staticBodies += b->GetType() == b2_staticBody;
    c.bullets += b->IsBullet();
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      ++c.fixtures;
      c.sensors += f->IsSensor();
    }
  }
  c.joints = world.GetJointCount();
  c.proxies = world.GetProxyCount();
  for (const b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
    ++c.contacts;
    c.touchingContacts += k->IsTouching();
    const b2Fixture *fa = k->GetFixtureA(), *fb = k->GetFixtureB();
    const bool sensor = fa->IsSensor() || fb->IsSensor();
    c.sensorContacts += sensor;
    const b2Body *ba = fa->GetBody(), *bb = fb->GetBody();
    // Box2D makes contacts only where at least one body is dynamic, so a non-dynamic side means
    // dynamic against static or kinematic. Two ordinary dynamic bodies do not count, but they do
    // once either is a bullet.
    const bool continuous =
        ba->IsBullet() || bb->IsBullet() || ba->GetType() != b2_dynamicBody || bb->GetType() != b2_dynamicBody;
    c.continuousContacts += !sensor && continuous && k->IsEnabled();
  }
  return c;
}

Physics2D::SolverTime Physics2D::solverTime() {
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  return w ? w->solverTime() : SolverTime{};
}

bool Physics2D::ReleaseIdleMemory() {
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  // Without a world this is false and RestartIfEmpty is not called.
  return w && w->RestartIfEmpty();
}

}  // namespace engine
