// LimbTuning: completes a limb's joints and colliders by the limb's object name, the way the
// rig needs them (joint stiffness, extra collision boxes, collision exceptions between
// neighbours, the shin hinges, inertia, damping, the leg separation).
//
// SwapColorOnHit calls each once, with *this:
//   LimbTuning::OnCreate(limb)      in Awake, after the limb's role is set (stiffness, extra boxes,
//                                   collision exceptions, FixLegContact; the forearms' nameTag "arm")
//   LimbTuning::OnCreateLate(limb)  in Awake, after the boxer push factors (inertia 0.31, shin
//                                   hinges, damping ratio 1; the shins' ratioAddForceHit 0.2 and
//                                   ratioAddForceDame 4, which replace the boxer value)
//   LimbTuning::OnStart(limb)       first in Start (the extra box stops colliding with its sibling)
// OnCreate needs limb.rg2d, limb.fixedJoint2D, limb.setup and limb.bolbox already set.
// A resource or sibling that the tuning names and the scene lacks is logged as an error and
// that step is skipped.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace game {

class SwapColorOnHit;

class LimbTuning {
 public:
  static void OnCreate(SwapColorOnHit& limb);
  static void OnCreateLate(SwapColorOnHit& limb);
  static void OnStart(SwapColorOnHit& limb);

  static constexpr float kInertia = 0.31f;
  static constexpr float kDampingRatio = 1.0f;

  // A direct sibling of the limb (a child of the fighter root) by exact name, or nullptr
  // after logging an error that names the limb.
  static engine::Transform* Sibling(const SwapColorOnHit& limb, const std::string& name);
};

}  // namespace game
