// The slow-motion controller and the battle camera. Their behaviour comes with the camera and
// time subsystem; until a scene carries them their Instance stays null and callers skip them.
#include "camera/camera_script.h"
#include "camera/slow_motion_script.h"

namespace game {

void SlowMotionScript::_SlowOnHit() {}
void SlowMotionScript::_slowOnDeath() {}
void CameraScript::_RemoveTarger(uint64_t) {}
void CameraScript::slowCam() {}

}  // namespace game
