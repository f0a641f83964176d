// CameraScript: the battle camera. It looks at the average position of the player's fighter
// and every tracked enemy, gliding there (5 % of the way per frame) whenever the set of
// fighters changes and locking on once it has caught up; each glide replays the overlay
// flicker. Every frame it tells SlowMotionScript whether the farthest fighter is still well
// inside the view (lookedPlayer). Sits on the main camera and moves it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/event_channel.h"

namespace engine {
class Transform;
}

namespace game {

class EnemyRoster;
struct FighterOut;
struct FighterReviving;
class OldTVScript;

class CameraScript : public engine::Component {
 public:
  static inline engine::Handle<CameraScript> Instance;

  engine::Handle<engine::Transform> player;  // the player's centre point
  engine::Vector3 target;
  engine::Handle<EnemyRoster> enemiesManager;  // scene: the roster (EnemiesManager)
  std::vector<engine::Handle<engine::Transform>> enemiesTrans;
  bool styleA = true;  // gliding (true) or locked (false)
  bool blockStyleA = false;
  engine::Handle<OldTVScript> OldTV;  // scene
  bool offOldTV = false;
  bool modeBoxer = false;
  float tempDistanceMax = 0;
  engine::Vector3 point_Cam_check;
  float xMax = 0, yMax = 0;
  int countIndex = 0;
  bool contact = false;
  engine::Vector3 pos;

  static constexpr float kCameraZ = -10;
  static constexpr float kGlideFactor = 0.05f;  // per frame
  static constexpr float kContactDistance = 0.05f;
  static constexpr float kCatchUpCheck = 0.5f;  // real seconds
  // A fighter counts as well in view while its centre is this far or more from every edge of
  // the view (a fraction of it): the same on all four sides, so the zoom does not depend on
  // which side a fighter stands. Chosen by play: at a tenth fighters stood by the edges more
  // often, at a fifth the camera zoomed out with everyone well inside.
  static constexpr float kViewMargin = 0.15f;

  // The arena's floor top and ceiling bottom (of the slabs "Floor" and "Ceiling"), found at
  // start. The view shows at most kGroundShare of its height below the floor's top (the corner
  // the on-screen sticks take: 40 + 240 of 1080) and kHudShare above the ceiling (the HUD band),
  // so it is not spent on the empty space past the arena. Centred between them when too big.
  static constexpr float kGroundShare = 0.27f;
  static constexpr float kHudShare = 0.15f;
  bool hasBounds = false;
  float floorTop = 0, ceilingBottom = 0;
  // The height the camera looks at for a wanted one, at this view size.
  float Framed(float y, float viewHalfHeight) const;

  // Stops tracking the fighter whose centre point has this instance id. Virtual so that tests
  // can stand in a recorder.
  virtual void _RemoveTarger(uint64_t centreId);
  // Replaces the tracking list at the end of this frame with the first value entries.
  void addNewEnemies(int value, const std::vector<engine::Handle<engine::Transform>>& transTemp);
  // Glides back (after a revive).
  virtual void slowCam();
  // Whether a world point lies in the lower-left 0.7 of the view; stores its viewport point.
  bool check(engine::Vector3 temp);

  CameraScript();
  void Start() override;
  void LateUpdate() override;

 private:
  // The Instance drops the fighters the fight puts out and glides back for a revive.
  void OnFighterOut(const FighterOut& out);
  void OnFighterReviving(const FighterReviving& revive);
  EventSubscription onOut_, onReviving_;

  void Glide();
  engine::Coroutine CatchUpCheck();
  engine::Coroutine ReplaceTracking(std::vector<engine::Handle<engine::Transform>> list);
};

}  // namespace game
