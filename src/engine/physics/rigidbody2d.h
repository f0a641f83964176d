// Rigidbody2D: a simulated body. Its pose follows physics after every fixed step; moving its
// transform from game code teleports it. Its mass is set, not derived from collider areas
// (default 1); colliders on its object and on children without a body of their own are its
// shapes. Angles are degrees, angular velocities degrees per second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"

namespace engine {

struct BodyState;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodySleepMode2D { StartAwake, NeverSleep, StartAsleep };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Rotational inertia about the centre of mass.
  float inertia() const;
  // Overrides the inertia (kept through collider changes); the centre of mass stays.
  void SetInertia(float inertia);
  Vector2 centerOfMass() const;  // local
  Vector2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void SetSleepMode(RigidbodySleepMode2D mode);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  // Body pose. Setting teleports the body; its transform follows after the next step.
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;
  void SetRotation(float degrees);
  // Whether the body's solid colliders, placed at this pose, would overlap a solid collider of a
  // static body they collide with: a teleport there would sink the body into the arena.
  bool OverlapsStaticAt(Vector2 position, float degrees) const;
  // Turns the body to this angle during the next fixed step, colliding on the way.
  void MoveRotation(float degrees);
  // Moves the body to this point during the next fixed step, colliding on the way (kinematic
  // blades on a track). The velocity it had is kept. At most 2 m per step, like any motion.
  void MovePosition(Vector2 position);

  // A force acting during the next fixed step (Force), or a change of momentum now (Impulse).
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  BodyState* state() const { return state_; }

 private:
  friend class PhysicsWorld;

 public:
  static void Declare(ComponentRegistry& registry);  // its serialised fields, for the registry

 private:
  void ApplySettings();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float inertia_ = 0;
  bool inertiaOverridden_ = false;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  CollisionDetectionMode2D collisionDetectionMode_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;

  // Values set before the body exists, applied when it is made.
  Vector2 pendingVelocity_;
  float pendingAngularVelocity_ = 0;
  Vector2 pendingForce_;
  float pendingTorque_ = 0;

  BodyState* state_ = nullptr;  // owned by the physics world
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine

ENGINE_ENUM(engine::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
ENGINE_ENUM(engine::CollisionDetectionMode2D, "Discrete", "Continuous");
ENGINE_ENUM(engine::RigidbodySleepMode2D, "StartAwake", "NeverSleep", "StartAsleep");
