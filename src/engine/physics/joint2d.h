// Joint2D: what fixed and hinge joints share. The joint ties its own object's body to
// `connectedBody` (or to a fixed point in the world when that is empty). Anchors are in each
// body's local space. The joint captures its connected anchor (when automatic) and the
// bodies' relative angle when it first connects to a body, and keeps them when it is
// disabled and enabled again; connecting to another body captures them anew. A joint whose
// reaction exceeds its break force or torque after a step is destroyed with its component, or
// with breakAction Disable only switched off (the component stays, to be used again).
#pragma once

#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

struct JointState;
class PhysicsWorld;

enum class JointBreakAction2D { Destroy, Disable };

class Joint2D : public Component {
 public:
  // What a break does after OnJointBreak2D: destroys the component, or disables it.
  JointBreakAction2D breakAction = JointBreakAction2D::Destroy;

  Joint2D();
  ~Joint2D() override;

  // The body of the joint's own object.
  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  // nullptr: a fixed point in the world. A joint whose connected body is destroyed rests
  // until it is connected again.
  void SetConnectedBody(Rigidbody2D* body);
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  // Collisions between the two jointed bodies (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque);

  // The force and torque the joint applied to the connected body during the last step.
  Vector2 reactionForce() const;
  float reactionTorque() const;
  // True while the joint acts (enabled, both bodies present and simulated).
  bool isConnected() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  JointState* state() const { return state_.get(); }

 protected:
  friend class PhysicsWorld;
  // Creates the Box2D joint from the captured definition (physics world, after transform sync).
  virtual void Build() = 0;
  // Bodies' masses changed: refresh mass-dependent settings.
  virtual void MassChanged() {}
  // Settings changed that need the joint made again.
  void Rebuild();

  Handle<Rigidbody2D> connectedBody_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  bool enableCollision_ = false;
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();

  std::unique_ptr<JointState> state_;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
