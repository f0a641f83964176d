// The physics world: bodies, colliders and joints made, moved between hosts and destroyed.
#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// Keeps a Box2D world matched to the engine's rigidbodies, colliders and joints. Each body but the
// ground has a BodyState, owned by states_ and listed in bodies_, and user data leads from Box2D
// objects back to states and components. A collider's fixture goes on the nearest rigidbody at or
// above it, or else on a private static body that EnablePendingHosts switches on later. Changes in
// bodies or parents run through ReattachSubtree or DestroyBody, which move fixtures whose host is
// no longer right. Shapes are replaced by RemoveShape and then AddShape, and both end by
// recomputing the host's mass.
PhysicsSettings& Settings() {
  static PhysicsSettings settings;
  return settings;
}

namespace {

constexpr float kMinExtent = 0.005f;  // half sizes and radii below this make degenerate shapes

// A half size or radius Box2D accepts: NaN, infinity and tiny values become the minimum.
float Extent(float v) { return std::isfinite(v) && v > kMinExtent ? std::min(v, 1e4f) : kMinExtent; }

// Sorted by id, so both argument orders give one key: ids 9 and 4 make (4, 9) either way round.
std::pair<uint64_t, uint64_t> PairKey(const Collider2D* a, const Collider2D* b) {
  return std::minmax(a->GetInstanceID(), b->GetInstanceID());
}

// A transform's world pose for a new body; a non-finite one (a game fault) becomes the origin.
void InitialPose(const Transform* t, b2BodyDef& def) {
  const Vector2 p = Vector2(t->position());
  const float a = t->angle();
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(a)) {
    def.position = ToB2(p);
    def.angle = a * Mathf::Deg2Rad;
    return;
  }
  Debug::LogError("physics: \"" + t->gameObject()->name +
                  "\" has a pose that is not finite; its body starts at the origin");
}

// Wakes every non-static body whose shapes come near the query box.
class WakeQuery : public b2QueryCallback {
 public:
  // Returning true keeps the query going; false would end it at the first fixture.
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
    return true;
  }
};

}  // namespace

PhysicsWorld::PhysicsWorld() : world_(ToB2(Settings().gravity)) {
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  // A battle's working size of contact events, so the first fights do not grow them frame by frame.
  queue_.reserve(kReservedEvents);
  stays_.reserve(kReservedEvents);
  begun_.reserve(kReservedEvents);
  // And of bodies and joints: a dozen fighters with weapons.
  for (auto* v : {&breakable_, &broken_, &pending_, &pendingBatch_}) v->reserve(kReservedParts);
  moved_.reserve(kReservedParts);
  breakReceivers_.reserve(kReservedComponents);
  breakHandles_.reserve(kReservedComponents);
  // A default definition makes a static body at the origin. Joints with no connected body use it
  // as their second body, and it has no BodyState.
  b2BodyDef def;
  ground_ = world_.CreateBody(&def);
}

bool PhysicsWorld::RestartIfEmpty() {
  if (inStep_ || !states_.empty() || world_.GetBodyCount() != 1 || world_.GetJointCount() != 0 || !queue_.empty() ||
      !stays_.empty() || !begun_.empty() || !pending_.empty() || !breakable_.empty() || !ignores_.empty())
    return false;
  const b2Vec2 gravity = world_.GetGravity();
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
  world_.~b2World();
  new (&world_) b2World(gravity);
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  b2BodyDef def;
  ground_ = world_.CreateBody(&def);
  return true;
}

// world_ is destroyed after this body has run, so the listeners come off first to keep it from
// calling into a partly destroyed object.
PhysicsWorld::~PhysicsWorld() {
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(const Component* c) {
  return c->gameObject()->world().GetOrCreateSystem<PhysicsWorld>();
}

// Unlike Of, this doesn't create the system, so callers must handle null.
PhysicsWorld* PhysicsWorld::CurrentOrNull() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

// ---- body states ----

BodyState* PhysicsWorld::NewState(b2Body* body, Transform* t, Rigidbody2D* rb) {
  // The state lives on the heap, so raw pointers to it in bodies_, components and user data stay
  // valid while the vectors grow.
  auto owned = std::make_unique<BodyState>();
  BodyState* b = owned.get();
  b->body = body;
  b->transform = t;
  b->rigidbody = rb;
  b->depth = DepthOf(t);
  // Recording the current stamps marks this pose as already taken over, so the next sync doesn't
  // treat it as a change.
  b->ownStamp = t->changeStamp();
  b->ancestorStamp = AncestorStamp(t);
  b->writtenPosition = Vector2(t->position());
  b->writtenAngle = t->angle();
  b->scale = t->lossyScale();
  b->forceCheck = false;
  body->GetUserData().pointer = reinterpret_cast<uintptr_t>(b);
  states_.push_back(std::move(owned));
  bodies_.push_back(b);
  orderDirty_ = true;
  return b;
}

// The raw pointers leave every working list before states_ frees the object. The b2Body is not
// touched here; callers destroy it first, while its user data still points at a live state.
void PhysicsWorld::RemoveState(BodyState* b) {
  std::erase(bodies_, b);
  std::erase(moved_, b);
  std::erase(pendingHosts_, b);
  std::erase_if(states_, [b](const auto& s) { return s.get() == b; });
}

void PhysicsWorld::SortBodies() {
  for (BodyState* b : bodies_) b->depth = DepthOf(b->transform);
  // Stable insertion sort: the list is nearly in order already, and std::stable_sort would
  // allocate a buffer each time a body comes or goes.
  for (size_t i = 1; i < bodies_.size(); ++i) {
    BodyState* b = bodies_[i];
    size_t j = i;
    for (; j > 0 && b->depth < bodies_[j - 1]->depth; --j) bodies_[j] = bodies_[j - 1];
    bodies_[j] = b;
  }
  orderDirty_ = false;
}

// ---- bodies ----

void PhysicsWorld::CreateBody(Rigidbody2D* rb) {
  Transform* t = rb->transform();
  b2BodyDef def;
  def.type = BodyTypeToB2(rb->bodyType_);
  InitialPose(t, def);
  def.linearVelocity = ToB2(rb->pendingVelocity_);
  def.angularVelocity = rb->pendingAngularVelocity_ * Mathf::Deg2Rad;
  def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
  rb->state_ = NewState(world_.CreateBody(&def), t, rb);
  rb->ApplySettings();
  RecomputeMass(rb->state_);
  b2Body* body = rb->state_->body;
  // Forces gathered before the body existed are applied after the mass is set, then cleared so
  // that a later body doesn't receive them again.
  if (rb->pendingForce_ != Vector2{}) body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
  if (rb->pendingTorque_ != 0) body->ApplyTorque(rb->pendingTorque_, true);
  rb->pendingForce_ = {};
  rb->pendingTorque_ = 0;
  // Colliders on or below this object may hang on a body higher up or on private hosts. With
  // state_ set, FindHost now finds this body and they move over.
  ReattachSubtree(t);
}

void PhysicsWorld::EnableBody(Rigidbody2D* rb, bool enabled) {
  BodyState* b = rb->state_;
  if (!b || b->body->IsEnabled() == enabled) return;
  if (enabled) {
    FollowTransform(b);  // the transform may have moved while the body was off
    // FollowTransform handles the pose alone; the forced check makes the next sync compare the
    // scale as well.
    b->forceCheck = true;
  }
  b->body->SetEnabled(enabled);
  FlushOutsideStep();
}

void PhysicsWorld::DestroyBody(Rigidbody2D* rb) {
  BodyState* b = rb->state_;
  if (!b) return;
  std::vector<Collider2D*> colliders = TakeScratch();
  // A copy, because DestroyFixture removes entries from the state's own list.
  colliders.assign(b->colliders.begin(), b->colliders.end());
  for (Collider2D* c : colliders) DestroyFixture(c);
  // Must be null before the colliders are created again, since FindHost passes over rigidbodies
  // without a state and so looks further up.
  rb->state_ = nullptr;
  // Box2D destroys the body's joints with it and reports each one to SayGoodbye, which queues the
  // active ones to be rebuilt.
  world_.DestroyBody(b->body);
  RemoveState(b);
  for (Collider2D* c : colliders) CreateFixture(c);  // onto the next body up, or static
  GiveScratch(std::move(colliders));
  FlushOutsideStep();
}

// A list of colliders to work through, reused so that a death or a re-parent allocates nothing.
std::vector<Collider2D*> PhysicsWorld::TakeScratch() {
  std::vector<Collider2D*> v;
  v.swap(scratch_);  // scratch_ is left empty with no capacity until the list comes back
  v.clear();
  return v;
}

void PhysicsWorld::GiveScratch(std::vector<Collider2D*> v) {
  // The larger buffer wins: if a nested call returns room for 8 and the outer one room for 32, the
  // 32 stays.
  if (v.capacity() > scratch_.capacity()) scratch_ = std::move(v);
}

namespace {
// The live components of type T on go and below it, inactive objects included.
template <class T, class F>
void ForEachInTree(GameObject* go, F&& f) {
  // Walks the live component and child lists, so the callback must not add or remove either.
  // Callers that need to do more collect first.
  for (const auto& c : go->components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) f(t);
  for (Transform* child : go->transform()->children()) ForEachInTree<T>(child->gameObject(), f);
}
}  // namespace

void PhysicsWorld::RecomputeMass(BodyState* b) {
  Rigidbody2D* rb = b->rigidbody;
  if (!rb || b->body->GetType() != b2_dynamicBody) return;
  // Centre and shape inertia from the solid fixtures (density 1), then scaled to the set mass.
  float m0 = 0, i0 = 0;
  b2Vec2 c0(0, 0);
  for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
    // Triggers have density 0 and so don't shift the centre of mass.
    if (f->GetDensity() <= 0) continue;
    b2MassData fd;
    f->GetMassData(&fd);
    m0 += fd.mass;
    c0 += fd.mass * fd.center;
    i0 += fd.I;
  }
  const float mass = rb->mass_;
  float icm = mass / 6;  // a unit square when there is no solid shape
  if (m0 > 0) {
    c0 *= 1 / m0;
    // Box2D gives inertia about the body origin, so the centre's share is taken off before
    // scaling. A unit square at (2, 0) has m0 = 1 and i0 = 4 + 1/6, leaving 1/6; for a set mass of
    // 3 that is 0.5. The offset below is then 12 and the inertia passed on 12.5.
    icm = (i0 - m0 * b2Dot(c0, c0)) * (mass / m0);
  } else {
    c0.SetZero();
  }
  // The override replaces the inertia about the centre of mass; the offset is still added to it.
  if (rb->inertiaOverridden_) icm = rb->inertia_;
  const float offset = mass * b2Dot(c0, c0);
  // The floor grows with the offset because Box2D subtracts that offset again, and rounding could
  // swallow a smaller remainder. An offset of 12 gives a floor of 1.3e-5.
  icm = std::max(icm, 1e-6f * (1 + offset));  // Box2D aborts on a non-positive inertia
  b2MassData md{mass, c0, icm + offset};
  // Box2D resets the mass from densities when solid fixtures come or go, so the set mass has to be
  // put back after every such change.
  b->body->SetMassData(&md);
  for (b2JointEdge* e = b->body->GetJointList(); e; e = e->next)
    if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) j->MassChanged();
}

// Compares with the pose last written, not with the body's own. A changed stamp whose world pose
// is the same within tolerance, such as a re-parent that keeps the object in place, leaves the
// body undisturbed.
void PhysicsWorld::FollowTransform(BodyState* b) {
  const Vector2 p = Vector2(b->transform->position());
  const float a = b->transform->angle();
  if (!Near(p.x, b->writtenPosition.x, kPoseTolerance) || !Near(p.y, b->writtenPosition.y, kPoseTolerance) ||
      !Near(a, b->writtenAngle, kPoseTolerance))
    Teleport(b, p, a);
}

void PhysicsWorld::Teleport(BodyState* b, Vector2 position, float degrees) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(degrees)) {
    Debug::LogError("physics: \"" + b->transform->gameObject()->name +
                    "\" was moved to a pose that is not finite; its body stays where it was");
    b->writtenPosition = position;  // no repeat of the error until it moves again
    b->writtenAngle = degrees;
    return;
  }
  const float current = b->body->GetAngle();
  // Picks the equivalent angle nearest the body's own, which keeps full turns. A body at 370
  // degrees sent to 20 has a difference of -350, wrapped to 10, and ends at 380 instead of jumping
  // back a turn.
  const float angle = current + WrapPi(degrees * Mathf::Deg2Rad - current);
  b->body->SetTransform(ToB2(position), angle);
  if (b->body->GetType() != b2_staticBody) b->body->SetAwake(true);
  b->writtenPosition = position;
  b->writtenAngle = degrees;
}

// ---- colliders ----

BodyState* PhysicsWorld::FindHost(Collider2D* c) {
  // Starts at the collider's own object. A rigidbody that has no body at the moment is passed over
  // and the search goes on upwards.
  for (Transform* t = c->transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->state_) return rb->state_;
  return nullptr;
}

void PhysicsWorld::Attach(Collider2D* c) {
  if (c->state_->fixture) return;
  CreateFixture(c);
}

void PhysicsWorld::Detach(Collider2D* c) {
  DestroyFixture(c);
  FlushOutsideStep();
}

void PhysicsWorld::Rebuild(Collider2D* c) {
  ColliderState* s = c->state_.get();
  // A collider without a fixture needs nothing now, because CreateFixture reads its values afresh.
  if (!s->fixture) return;
  // Saved first, since RemoveShape clears s->host.
  BodyState* host = s->host;
  RemoveShape(c);
  AddShape(c, host);
  FlushOutsideStep();
}

void PhysicsWorld::CreateFixture(Collider2D* c) {
  ColliderState* s = c->state_.get();
  Transform* ct = c->transform();
  BodyState* host = FindHost(c);
  // Marks a host made for this collider alone; DestroyFixture uses it to decide whether the body
  // goes too.
  s->ownsHost = host == nullptr;
  if (!host) {
    // Switched on at the next step: a body added to the object before then takes the
    // collider over without it ever entering the broad phase (churn there slows every step).
    b2BodyDef def;
    InitialPose(ct, def);
    def.enabled = false;
    host = NewState(world_.CreateBody(&def), ct, nullptr);
    pendingHosts_.push_back(host);
  }
  AddShape(c, host);
}

void PhysicsWorld::EnablePendingHosts() {
  for (BodyState* host : pendingHosts_) {
    host->forceCheck = true;  // it may have moved meanwhile
    host->body->SetEnabled(true);
    // The wake in AddShape did nothing while the host was disabled, so sleeping bodies near it are
    // woken here.
    for (b2Fixture* f = host->body->GetFixtureList(); f; f = f->GetNext()) WakeOverlapping(f);
  }
  pendingHosts_.clear();
}

// Expects a collider without a fixture: the host and fixture links are overwritten, and the
// collider is appended to the host's list without a check for duplicates.
void PhysicsWorld::AddShape(Collider2D* c, BodyState* host) {
  ColliderState* s = c->state_.get();
  Transform* ct = c->transform();
  s->host = host;
  const ColliderShape sh = c->shape();
  s->scale = ct->lossyScale();
  if (host->transform == ct) {
    // On the host's own object the offset needs only the scale, because the body itself carries
    // position and rotation.
    s->center = {sh.offset.x * s->scale.x, sh.offset.y * s->scale.y};
    s->angle = 0;
  } else {
    const Transform* ht = host->transform;
    // TransformPoint has already applied the scales of the chain, so the centre is only shifted
    // and turned into the host's frame and not scaled again.
    s->center = Rotate(ct->TransformPoint(sh.offset) - Vector2(ht->position()), -ht->angle());
    s->angle = ct->angle() - ht->angle();
    s->chainStamp = ChainStamp(ct, ht);
    host->hasChildColliders = true;
  }
  // Replaced by zero here because a non-finite value must not reach Box2D.
  if (!std::isfinite(s->center.x) || !std::isfinite(s->center.y)) s->center = {};
  if (!std::isfinite(s->angle)) s->angle = 0;
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fd;
  if (sh.kind == ColliderShape::Kind::Box) {
    // The absolute value lets mirrored objects keep a valid box: size 2 at scale -3 gives a half
    // size of 3.
    const float hx = Extent(std::fabs(sh.size.x * s->scale.x) / 2);
    const float hy = Extent(std::fabs(sh.size.y * s->scale.y) / 2);
    box.SetAsBox(hx, hy, ToB2(s->center), s->angle * Mathf::Deg2Rad);
    fd.shape = &box;
  } else {
    // A circle can't become an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
    // becomes 1.5.
    const float scale = std::max(std::fabs(s->scale.x), std::fabs(s->scale.y));
    circle.m_radius = Extent(sh.radius * scale);
    circle.m_p = ToB2(s->center);
    fd.shape = &circle;
  }
  // Triggers carry no mass; solid shapes a uniform density that only places the centre of mass.
  fd.density = c->isTrigger_ ? 0.f : 1.f;
  fd.friction = c->friction_;
  fd.restitution = c->bounciness_;
  fd.isSensor = c->isTrigger_;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  s->fixture = host->body->CreateFixture(&fd);
  host->colliders.push_back(c);
  // Creating a solid fixture made Box2D derive the mass from density, so the rigidbody's own mass
  // is set again.
  RecomputeMass(host);
  WakeOverlapping(s->fixture);
}

void PhysicsWorld::RemoveShape(Collider2D* c) {
  ColliderState* s = c->state_.get();
  BodyState* host = s->host;
  b2Fixture* f = s->fixture;
  // The links are cut before DestroyFixture, which ends the fixture's contacts and calls the
  // listener; by then the collider already counts as detached.
  s->fixture = nullptr;
  s->host = nullptr;
  std::erase(host->colliders, c);
  host->body->DestroyFixture(f);
  // Computed anew, so the sync stops checking child colliders once the last one has left.
  host->hasChildColliders = std::any_of(host->colliders.begin(), host->colliders.end(),
                                        [host](Collider2D* o) { return o->transform() != host->transform; });
  RecomputeMass(host);
}

void PhysicsWorld::ReshapeAll(BodyState* b) {
  // A copy, because both loops change b->colliders.
  std::vector<Collider2D*> colliders = b->colliders;
  for (Collider2D* c : colliders) RemoveShape(c);
  for (Collider2D* c : colliders) AddShape(c, b);
}

void PhysicsWorld::DestroyFixture(Collider2D* c) {
  ColliderState* s = c->state_.get();
  if (!s->fixture) return;
  BodyState* host = s->host;
  RemoveShape(c);
  // A private host holds just this one collider, since FindHost returns rigidbody states only, so
  // the body can go with the fixture.
  if (s->ownsHost) {
    s->ownsHost = false;
    world_.DestroyBody(host->body);
    RemoveState(host);
  }
}

void PhysicsWorld::ReattachSubtree(Transform* root) {
  std::vector<Collider2D*> colliders = TakeScratch();
  ForEachInTree<Collider2D>(root->gameObject(), [&](Collider2D* c) { colliders.push_back(c); });
  for (Collider2D* c : colliders) {
    ColliderState* s = c->state_.get();
    if (!s->fixture) continue;
    // A private host counts as null to match FindHost's result, so a collider that still has no
    // rigidbody above it keeps its fixture and contacts.
    BodyState* have = s->ownsHost ? nullptr : s->host;
    if (FindHost(c) == have) continue;
    DestroyFixture(c);
    CreateFixture(c);
  }
  GiveScratch(std::move(colliders));
  FlushOutsideStep();
}

void PhysicsWorld::Forget(Collider2D* c) {
  Detach(c);
  for (auto it = ignores_.begin(); it != ignores_.end();) {
    auto [x, y] = it->second;
    if (x != c && y != c) {
      ++it;
      continue;
    }
    // Both counts drop with the entry, because IsIgnored trusts a zero count without looking in
    // the map.
    --x->state_->ignoreCount;
    --y->state_->ignoreCount;
    it = ignores_.erase(it);
  }
}

void PhysicsWorld::WakeOverlapping(b2Fixture* f) {
  b2Body* body = f->GetBody();
  // A disabled body has no place in the broad phase, so it has nothing to wake.
  if (!body->IsEnabled()) return;
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
  WakeQuery query;
  world_.QueryAABB(&query, box);
}

void PhysicsWorld::RefilterCollider(Collider2D* c) {
  if (b2Fixture* f = c->state_->fixture) {
    f->Refilter();
    // Box2D doesn't update contacts between sleeping bodies, so the neighbours must be awake for
    // the new filter result to show.
    WakeOverlapping(f);
    FindNewPairs();
  }
}

// Pairs that overlap and now pass the filter get their contact at once, so that the next
// step already reports them (Box2D would otherwise pair them only at the end of that step).
void PhysicsWorld::FindNewPairs() {
  // During a step the world is locked and its contact list is in use, so the search is skipped.
  // The cast is needed because Box2D hands out its contact manager as const.
  if (!world_.IsLocked()) const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::RefilterLayers(int layer1, int layer2) {
  for (BodyState* b : bodies_)
    for (Collider2D* c : b->colliders) {
      const int l = c->gameObject()->layer();
      // A negative layer1 stands for all layers.
      if (layer1 < 0 || l == layer1 || l == layer2) RefilterCollider(c);
    }
}

void PhysicsWorld::SetIgnore(Collider2D* a, Collider2D* b, bool ignore) {
  const auto key = PairKey(a, b);
  const bool has = ignores_.count(key) > 0;
  // Repeating a request changes nothing, so each ignoreCount stays equal to the number of map
  // entries naming that collider.
  if (has == ignore) return;
  const int delta = ignore ? 1 : -1;
  a->state_->ignoreCount += delta;
  b->state_->ignoreCount += delta;
  if (ignore) ignores_.emplace(key, std::make_pair(a, b));
  else ignores_.erase(key);
  // One refilter covers the pair, as it flags all contacts of that fixture. It goes to b when a
  // has no fixture, and does nothing when neither has one.
  RefilterCollider(a->state_->fixture ? a : b);
}

bool PhysicsWorld::IsIgnored(const Collider2D* a, const Collider2D* b) const {
  // Spares most filter checks the map lookup: a listed pair has raised both counts, so a zero on
  // either side settles it.
  if (a->state_->ignoreCount == 0 || b->state_->ignoreCount == 0) return false;
  return ignores_.count(PairKey(a, b)) > 0;
}

// ---- hooks ----

void PhysicsWorld::LayerChanged(GameObject* go) {
  std::vector<Collider2D*> colliders = TakeScratch();
  for (const auto& c : go->components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && !c->destroyRequested())
      colliders.push_back(collider);
  for (Collider2D* c : colliders) RefilterCollider(c);
  GiveScratch(std::move(colliders));
}

void PhysicsWorld::ParentChanged(Transform* t) {
  orderDirty_ = true;
  ForEachInTree<Rigidbody2D>(t->gameObject(), [](Rigidbody2D* rb) {
    // Stamps alone could miss a re-parent, since they are sums: leaving a root parent with stamp 4
    // for another with stamp 4 gives 5 both times.
    if (rb->state_) rb->state_->forceCheck = true;
  });
  ReattachSubtree(t);
}

// Box2D calls this for joints that die with a body, not for those DestroyJoint removes.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
  // Ignores a joint without an owner, or one its component no longer refers to.
  if (!j || j->state_->joint != joint) return;
  j->state_->joint = nullptr;
  // The component still wants its joint, so it waits for the next build; the pending test keeps it
  // from entering the queue twice.
  if (j->state_->active && !j->state_->pending) {
    j->state_->pending = true;
    pending_.push_back(j);
  }
}

// Reached when a fixture dies with its body. The links are cleared so that the collider doesn't
// keep pointers to a freed fixture.
void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
  auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
  if (!c || c->state_->fixture != fixture) return;
  if (c->state_->host) std::erase(c->state_->host->colliders, c);
  c->state_->fixture = nullptr;
  c->state_->host = nullptr;
}

}  // namespace engine
