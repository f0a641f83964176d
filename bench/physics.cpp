// Physics step cost: 1, 10 and 40 ragdolls of 13 boxes dropped on a floor, stepped through the
// engine layer (components, transform sync, contact messages, the frame loop) and as the same
// world built directly on Box2D. Prints the engine's cost per step relative to Box2D's.
//
// The two are timed in turn, engine then Box2D then engine..., each run a fresh world over the
// same 3 s of simulation, and the ratio is the median of the pairs': a machine that speeds up
// or slows down between runs moves both sides of a pair alike.
//
//   bench_physics [pairs]      (default 15 pairs per case)
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"
#include "support/bench_main.h"

using namespace engine;

namespace {

constexpr int kSteps = 150;  // 3 s: the fall, the landing and standing
constexpr float kStep = 0.02f;
constexpr float kInertia = 0.31f;
constexpr float kSpacing = 10;  // arms span 8.2 m

// Standing pose, feet at y = 0; each bone welded to its parent at `joint` (as in the tests).
struct Bone {
  Vector2 center, size;
  int parent;
  Vector2 joint;
  float frequency;
  float hingeMin = 0, hingeMax = 0;
};

const Bone kBones[] = {
    {{0, 4.04f}, {1.3f, 0.4f}, -1, {}, 0},
    {{0, 4.74f}, {0.8f, 1}, 0, {0, 4.24f}, 9},
    {{0, 5.74f}, {0.9f, 1}, 1, {0, 5.24f}, 9},
    {{0, 6.44f}, {0.3f, 0.4f}, 2, {0, 6.24f}, 18},
    {{0, 7.04f}, {0.8f, 0.8f}, 3, {0, 6.64f}, 10},
    {{-1.4f, 6}, {1.9f, 0.3f}, 2, {-0.45f, 6}, 4},
    {{1.4f, 6}, {1.9f, 0.3f}, 2, {0.45f, 6}, 4},
    {{-3.3f, 6}, {1.9f, 0.3f}, 5, {-2.35f, 6}, 9},
    {{3.3f, 6}, {1.9f, 0.3f}, 6, {2.35f, 6}, 9},
    {{-0.45f, 2.89f}, {0.3f, 1.9f}, 0, {-0.45f, 3.84f}, 8},
    {{0.45f, 2.89f}, {0.3f, 1.9f}, 0, {0.45f, 3.84f}, 8},
    {{-0.45f, 0.97f}, {0.3f, 1.94f}, 9, {-0.45f, 1.9378f}, 6, -10, 43},
    {{0.45f, 0.97f}, {0.3f, 1.94f}, 10, {0.45f, 1.9378f}, 6, -43, 10},
};

Vector2 DropPoint(int i) { return {i * kSpacing, 2 + (i % 3) * 0.5f}; }

// ---- the engine layer ----

void BuildEngineRagdoll(World& world, Vector2 at) {
  GameObject* root = world.CreateGameObject("Fighter");
  root->transform()->SetPosition(at);
  std::vector<Rigidbody2D*> bodies;
  for (const Bone& b : kBones) {
    GameObject* limb = world.CreateGameObject("limb", root->transform());
    limb->transform()->SetLocalPosition(b.center);
    limb->AddComponent<BoxCollider2D>()->SetSize(b.size);
    auto* rb = limb->AddComponent<Rigidbody2D>();
    rb->SetInertia(kInertia);
    rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    bodies.push_back(rb);
    if (b.parent < 0) continue;
    auto* weld = limb->AddComponent<FixedJoint2D>();
    weld->SetAnchor(b.joint - b.center);
    weld->SetConnectedBody(bodies[b.parent]);
    weld->SetFrequency(b.frequency);
    weld->SetDampingRatio(1);
    if (b.hingeMin == b.hingeMax) continue;
    auto* hinge = limb->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 0.9678017f});
    hinge->SetConnectedBody(bodies[b.parent]);
    hinge->SetLimits({b.hingeMin, b.hingeMax});
    hinge->SetUseLimits(true);
  }
}

// What is timed: the whole frame (the loop's handler passes included), only the physics
// system's step, or Box2D alone.
enum class Through { Frame, PhysicsSystem, Box2D };

using Clock = std::chrono::steady_clock;

// ---- the same world on Box2D ----

float Centroidal(const b2Body* b) {
  return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

void BuildBox2DRagdoll(b2World& world, Vector2 at) {
  std::vector<b2Body*> bodies;
  for (const Bone& b : kBones) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x + b.center.x, at.y + b.center.y);
    def.allowSleep = false;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(b.size.x / 2, b.size.y / 2);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    b2MassData md{1, b2Vec2(0, 0), kInertia};
    body->SetMassData(&md);
    bodies.push_back(body);
    if (b.parent < 0) continue;
    b2Body* parent = bodies[b.parent];
    const b2Vec2 joint(at.x + b.joint.x, at.y + b.joint.y);
    b2WeldJointDef weld;
    weld.Initialize(body, parent, joint);
    const float inertia = 1 / (1 / Centroidal(body) + 1 / Centroidal(parent));
    const float omega = 2 * b2_pi * b.frequency;
    weld.stiffness = inertia * omega * omega;
    weld.damping = 2 * inertia * omega;
    world.CreateJoint(&weld);
    if (b.hingeMin == b.hingeMax) continue;
    b2RevoluteJointDef hinge;
    hinge.Initialize(body, parent, body->GetWorldPoint(b2Vec2(0, 0.9678017f)));
    hinge.enableLimit = true;
    hinge.lowerAngle = b.hingeMin * b2_pi / 180;
    hinge.upperAngle = b.hingeMax * b2_pi / 180;
    world.CreateJoint(&hinge);
  }
}

// Allocations inside the engine's timed steps, and the steps counted.
long long g_engineAllocations = 0, g_engineSteps = 0;

// Seconds per step of one run of kSteps through `through`, on a freshly built world.
double RunOnce(int count, Through through) {
  if (through == Through::Box2D) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef floorDef;
    floorDef.position.Set(count * kSpacing / 2, -0.5f);
    b2PolygonShape floorBox;
    floorBox.SetAsBox((count * kSpacing + 40) / 2, 0.5f);
    world->CreateBody(&floorDef)->CreateFixture(&floorBox, 0);
    for (int i = 0; i < count; ++i) BuildBox2DRagdoll(*world, DropPoint(i));
    const auto start = Clock::now();
    for (int s = 0; s < kSteps; ++s) world->Step(kStep, 8, 3);
    return std::chrono::duration<double>(Clock::now() - start).count() / kSteps;
  }
  auto world = std::make_unique<World>();
  Time::SetFixedDeltaTime(kStep);
  GameObject* floor = world->CreateGameObject("Floor");
  floor->transform()->SetPosition({count * kSpacing / 2, -0.5f});
  floor->AddComponent<BoxCollider2D>()->SetSize({count * kSpacing + 40, 1});
  for (int i = 0; i < count; ++i) BuildEngineRagdoll(*world, DropPoint(i));
  world->Frame(0);  // pending Starts out of the way
  const long long allocationsBefore = g_allocations.load();
  const auto start = Clock::now();
  for (int s = 0; s < kSteps; ++s) {
    if (through == Through::Frame) {
      world->Frame(kStep);  // exactly one fixed step
    } else {
      for (const auto& system : world->systems()) system->FixedStep(kStep);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / kSteps;
  g_engineAllocations += g_allocations.load() - allocationsBefore;
  g_engineSteps += kSteps;
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Pairs {
  double engineMicros, box2dMicros, ratio;
};

// A, B, A, B...: the median of the per-pair ratios, and of each side's times.
Pairs Interleaved(int count, Through engine, int pairs) {
  RunOnce(count, engine);  // warm-up: caches, the allocator, lazy statics
  RunOnce(count, Through::Box2D);
  std::vector<double> a, b, r;
  for (int i = 0; i < pairs; ++i) {
    a.push_back(RunOnce(count, engine));
    b.push_back(RunOnce(count, Through::Box2D));
    r.push_back(a.back() / b.back());
  }
  return {Median(a) * 1e6, Median(b) * 1e6, Median(r)};
}

}  // namespace

int main(int argc, char** argv) {
  engine::RegisterEngine(engine::ComponentRegistry::Get());
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("1, 10 and %d ragdolls of %d boxes, %d steps of %.2f s per run, %d interleaved pairs per case\n", 40,
              static_cast<int>(std::size(kBones)), kSteps, kStep, pairs);
  struct Case {
    const char* title;
    Through through;
  };
  const Case cases[] = {
      {"engine physics step / Box2D step (target <= 1.10)", Through::PhysicsSystem},
      {"whole engine frame with one fixed step / Box2D step", Through::Frame},
  };
  for (const Case& c : cases) {
    std::printf("\n%s\n", c.title);
    for (int n : {1, 10, 40}) {
      g_engineAllocations = g_engineSteps = 0;
      const Pairs p = Interleaved(n, c.through, pairs);
      std::printf("  %2d ragdolls: %8.1f us vs %8.1f us per step, %.2f allocations per engine step\n", n,
                  p.engineMicros, p.box2dMicros,
                  g_engineSteps ? static_cast<double>(g_engineAllocations) / g_engineSteps : 0);
      std::printf("ratio %.2f\n", p.ratio);
    }
  }
  return 0;
}
