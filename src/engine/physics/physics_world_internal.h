// The physics module's inside: the Box2D world behind one engine World, and the state each
// body, collider and joint component keeps. Only src/engine/physics/*.cpp include this.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

// Process-wide settings behind Physics2D and LayerMask.
struct PhysicsSettings {
  Vector2 gravity{0, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  std::array<std::string, 32> layerNames{"Default"};
  std::array<uint32_t, 32> collides{};  // bit j of collides[i]: layers i and j collide
  PhysicsSettings() { collides.fill(0xffffffffu); }
};
PhysicsSettings& Settings();

// One b2Body: a Rigidbody2D's, or the static host of a collider that has no body above it.
struct BodyState {
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // nullptr for a static host
  Transform* transform = nullptr;
  std::vector<Collider2D*> colliders;
  int depth = 0;
  bool hasChildColliders = false;
  // What the transform held after physics last wrote or read it.
  uint32_t ownStamp = 0, ancestorStamp = 0;
  Vector2 writtenPosition;
  float writtenAngle = 0;  // degrees
  Vector3 scale{1, 1, 1};
  bool forceCheck = true;
  // MoveRotation for the next step.
  bool hasMoveRotation = false;
  float moveRotationTarget = 0;  // radians
  float savedAngularVelocity = 0, savedAngularDamping = 0;
  // MovePosition for the next step.
  bool hasMovePosition = false;
  Vector2 movePositionTarget;
  Vector2 savedVelocity;
  float savedLinearDamping = 0;
  bool movedRotation = false, movedPosition = false;  // what the current step undoes
};

struct ColliderState {
  BodyState* host = nullptr;
  b2Fixture* fixture = nullptr;
  bool ownsHost = false;
  uint32_t chainStamp = 0;  // stamps between the collider's transform and its host's
  Vector2 center;           // shape centre, angle (degrees) and scale in the host's frame
  float angle = 0;
  Vector3 scale{1, 1, 1};
  int ignoreCount = 0;  // per-pair ignores naming this collider
};

struct JointState {
  b2Joint* joint = nullptr;
  bool active = false;          // the component is enabled on an active object
  bool pending = false;         // active, waiting to be built
  bool anchorCaptured = false;  // automatic connected anchor taken
  bool angleCaptured = false;
  uint64_t capturedBodyId = 0;  // connected body the capture was made against (0: world)
  float referenceAngle = 0;     // radians
};

class PhysicsWorld final : public WorldSystem,
                           public b2ContactListener,
                           public b2ContactFilter,
                           public b2DestructionListener {
 public:
  SystemOrder order() const override { return SystemOrder::Physics; }
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(const Component* c);
  static PhysicsWorld* CurrentOrNull();
  b2World& world() { return world_; }
  // A fresh b2World when this one holds nothing but its ground (between two scenes): Box2D's
  // block allocator keeps every chunk it ever took, so its record peak of contacts would
  // otherwise stay for the rest of the run and creep up battle after battle. False when
  // something still lives in it.
  bool RestartIfEmpty();
  b2Body* ground() { return ground_; }
  float lastInverseStep() const { return invStep_; }
  Physics2D::SolverTime solverTime() const { return solverTime_; }

  // Bodies.
  void CreateBody(Rigidbody2D* rb);
  void EnableBody(Rigidbody2D* rb, bool enabled);
  void DestroyBody(Rigidbody2D* rb);
  void RecomputeMass(BodyState* b);
  void Teleport(BodyState* b, Vector2 position, float degrees);
  // Teleports the body to its transform's pose when game code moved it since physics wrote it.
  void FollowTransform(BodyState* b);

  // Colliders.
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void Rebuild(Collider2D* c);
  void ReattachSubtree(Transform* root);
  void Forget(Collider2D* c);
  void RefilterCollider(Collider2D* c);
  // Every collider on either layer; -1 for both: every collider.
  void RefilterLayers(int layer1, int layer2);
  void SetIgnore(Collider2D* a, Collider2D* b, bool ignore);
  bool IsIgnored(const Collider2D* a, const Collider2D* b) const;

  // Joints.
  void RequestJoint(Joint2D* j);
  void DestroyJoint(Joint2D* j);
  // The definition changed: make the Box2D joint again before the next step.
  void RebuildJoint(Joint2D* j);
  void BreakLimitsChanged(Joint2D* j);
  // Captures (when needed) and returns the definition's shared part; false if a body is missing.
  bool PrepareJoint(Joint2D* j, b2Body*& a, b2Body*& b, b2Vec2& anchorA, b2Vec2& anchorB, float& refAngle);
  b2Joint* CreateJoint(Joint2D* j, b2JointDef& def);

  // Delivers Exit messages caused by a change made outside the fixed step (a collider or
  // body switched off or destroyed) while every collider involved still exists.
  void FlushOutsideStep();

  // WorldSystem.
  void FixedStep(float seconds) override;
  void LayerChanged(GameObject* go) override;
  void ParentChanged(Transform* t) override;

  // Box2D callbacks.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

 private:
  struct ContactEvent {
    enum class Kind : uint8_t { Enter, Stay, Exit } kind;
    bool trigger;
    Collider2D* a;
    Collider2D* b;
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    int pointCount;
    b2Vec2 points[2];
    float separations[2];
    b2Vec2 normal;    // from a to b
    b2Vec2 velocity;  // of b relative to a
    Rigidbody2D* bodyA;
    Rigidbody2D* bodyB;
  };

  BodyState* NewState(b2Body* body, Transform* t, Rigidbody2D* rb);
  void RemoveState(BodyState* b);
  BodyState* FindHost(Collider2D* c);
  void CreateFixture(Collider2D* c);
  void DestroyFixture(Collider2D* c);
  void AddShape(Collider2D* c, BodyState* host);
  void RemoveShape(Collider2D* c);
  // Rebuilds every shape of the body in place (its transform's scale changed).
  void ReshapeAll(BodyState* b);
  void WakeOverlapping(b2Fixture* f);
  void FindNewPairs();
  void SortBodies();
  void EnablePendingHosts();
  void SyncFromTransforms();
  void SyncChildColliders(BodyState* b);
  void WriteBack();
  void BuildPendingJoints();
  void ApplyMoveRotations(float seconds);
  void UndoMoveRotations();
  void CheckBreaks();
  void Queue(b2Contact* contact, ContactEvent::Kind kind);
  void GatherStays();
  static bool StayHeard(b2Fixture* f, bool trigger);
  void DeliverQueue();
  void Deliver(const ContactEvent& e);
  void BreakJoint(Joint2D* j);
  std::vector<Collider2D*> TakeScratch();
  void GiveScratch(std::vector<Collider2D*> v);

  static constexpr size_t kReservedEvents = 512;
  static constexpr size_t kReservedParts = 256;
  static constexpr size_t kReservedComponents = 16;
  b2World world_;
  b2Body* ground_ = nullptr;
  std::vector<std::unique_ptr<BodyState>> states_;
  std::vector<BodyState*> bodies_;  // parents before children
  bool orderDirty_ = false;
  std::vector<Joint2D*> breakable_;  // active joints with a finite break force or torque
  std::vector<Joint2D*> broken_;     // reused by CheckBreaks
  std::vector<Joint2D*> pending_;
  std::vector<Joint2D*> pendingBatch_;  // BuildPendingJoints' other buffer
  std::map<std::pair<uint64_t, uint64_t>, std::pair<Collider2D*, Collider2D*>> ignores_;
  std::vector<ContactEvent> queue_;
  std::vector<ContactEvent> stays_;
  std::vector<b2Contact*> begun_;
  std::vector<BodyState*> moved_;
  std::vector<BodyState*> pendingHosts_;  // static hosts made since the last step, still off
  bool inStep_ = false;                   // inside b2World::Step
  bool inFixedStep_ = false;              // inside FixedStep: events wait for its delivery phase
  bool flushing_ = false;
  float invStep_ = 50;
  Physics2D::SolverTime solverTime_;
  std::vector<Collider2D*> scratch_;
  std::vector<Component*> breakReceivers_;  // BreakJoint's buffers
  std::vector<HandleBase> breakHandles_;
};

}  // namespace engine
