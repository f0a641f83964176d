/*
 * Moves the battle camera in LateUpdate: it averages the positions of the tracked points and the
 * player, fits the height to the arena, then either glides toward that target or sits on it. Fight
 * events and addNewEnemies change the tracking list or the glide flags, and a later LateUpdate
 * acts on them. Start has to run first, because it finds the player's point, the enemies' points
 * and the arena bounds.
 */
#include "game/show/camera_script.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/fight/enemy_roster.h"
#include "game/fight/fight_events.h"
#include "game/show/listen_order.h"
#include "game/show/old_tv_script.h"
#include "game/show/slow_motion_script.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(CameraScript, ENGINE_FIELD(CameraScript, enemiesManager), ENGINE_FIELD(CameraScript, OldTV),
                 ENGINE_FIELD(CameraScript, offOldTV));

CameraScript::CameraScript()
    : onOut_(EventChannel<FighterOut>::Subscribe<&CameraScript::OnFighterOut>(listen_order::kCamera, this)),
      onReviving_(
          EventChannel<FighterReviving>::Subscribe<&CameraScript::OnFighterReviving>(listen_order::kCamera, this)) {}

void CameraScript::OnFighterOut(const FighterOut& out) {
  // Each CameraScript subscribes in its constructor, so this test is what lets a single one react.
  if (Instance.get() == this) _RemoveTarger(out.centreId);
}

void CameraScript::OnFighterReviving(const FighterReviving&) {
  if (Instance.get() == this) slowCam();
}

void CameraScript::Start() {
  if (!Instance) Instance = this;
  GameObject* fighter = GameObject::FindWithTag("Player");
  player = fighter ? fighter->transform()->Find("FollowPoint") : nullptr;
  if (!player)
    Debug::LogError(
        "CameraScript on \"" + gameObject()->name + "\": no " +
        (fighter ? "child \"FollowPoint\" under the object tagged \"Player\"" : "object tagged \"Player\""));
  modeBoxer = session().boxer();
  // The battle camera prefab does not know the scene's roster: the scene's one stands in.
  if (!enemiesManager) enemiesManager = EnemyRoster::current;
  enemiesTrans.clear();
  if (enemiesManager) {
    // The child to follow depends on the mode. An enemy without that child still gets an entry,
    // but an empty one, which LateUpdate treats like an enemy that has left.
    const char* point = modeBoxer ? "1Quad_Nect (1)_2_bot" : "CenterPoint";
    for (auto& enemy : enemiesManager->enemies)
      enemiesTrans.emplace_back(enemy ? enemy->transform()->Find(point) : nullptr);
  }
  styleA = true;
  blockStyleA = false;
  offOldTV = false;
  hasBounds = false;
  GameObject* floor = GameObject::Find("Floor");
  GameObject* ceiling = GameObject::Find("Ceiling");
  if (floor && ceiling) {
    auto half = [](GameObject* slab) {
      const auto* box = slab->GetComponent<BoxCollider2D>();
      return box ? box->size().y / 2 : 0.f;
    };
    floorTop = floor->transform()->position().y + half(floor);
    ceilingBottom = ceiling->transform()->position().y - half(ceiling);
    hasBounds = ceilingBottom > floorTop;
  }
}

float CameraScript::Framed(float y, float viewHalfHeight) const {
  if (!hasBounds) return y;
  // The lowest height allowed. With a half height of 10 this is floorTop + 4.6, so the view's
  // bottom edge lies 5.4 under the floor top, which is 27 % of the 20 shown.
  const float lo = floorTop + (1 - 2 * kGroundShare) * viewHalfHeight;
  const float hi = ceilingBottom - (1 - 2 * kHudShare) * viewHalfHeight;
  // The crossed case must be caught first, as std::clamp is undefined when its low bound is above
  // its high one.
  return lo > hi ? (lo + hi) / 2 : std::clamp(y, lo, hi);
}

void CameraScript::LateUpdate() {
  if (session().battle.pause) return;
  Transform* cam = transform();
  const Vector3 camPos = cam->position();
  tempDistanceMax = xMax = yMax = 0;
  countIndex = 0;
  for (auto& entry : enemiesTrans) {
    if (!entry) {
      // An enemy left: glide to the new middle.
      if (!styleA) {
        // Done only from the locked state, so an entry that stays empty does not restart a glide
        // already under way.
        styleA = true;
        blockStyleA = false;
      }
      continue;
    }
    const Vector3 p = entry->position();
    const float d = Vector3::Distance(camPos, p);
    if (d > tempDistanceMax) {
      tempDistanceMax = d;
      point_Cam_check = p;
    }
    xMax += p.x;
    yMax += p.y;
    ++countIndex;
  }
  const Vector3 playerPos = player ? player->position() : camPos;
  // The player counts as one more point, so the divisor is never zero. Enemies at x 2 and 4 with
  // the player at 0 give 6 / 3 = 2.
  ++countIndex;
  target = {(xMax + playerPos.x) / countIndex, (yMax + playerPos.y) / countIndex, kCameraZ};
  if (const Camera* view = Camera::main()) target.y = Framed(target.y, view->orthographicSize);
  if (Vector3::Distance(camPos, playerPos) > Vector3::Distance(camPos, point_Cam_check)) point_Cam_check = playerPos;
  if (styleA) {
    // Covers a twentieth of the gap, so 10 units shrink to 9.5 and then 9.025. The gap closes ever
    // more slowly, which is why arrival is judged by kContactDistance and not by equality.
    cam->SetPosition(camPos + (target - camPos) * kGlideFactor);
    if (!blockStyleA) Glide();
  } else {
    cam->SetPosition(target);
  }
  contact = Vector3::Distance(cam->position(), target) <= kContactDistance;
  // Comes after the move, so the farthest point is judged against the camera's new position.
  if (SlowMotionScript::Instance) SlowMotionScript::Instance->lookedPlayer = check(point_Cam_check);
}

void CameraScript::Glide() {
  // Blocks a second CatchUpCheck during the same glide. The flag is cleared again only where a
  // locked camera starts to glide, and by then the earlier check has ended.
  blockStyleA = true;
  StartCoroutine(CatchUpCheck());
  // A glide that starts on its target (the re-glide every lock brings while an enemy's entry
  // is empty) has nothing to show: flickering for it would flash the screen twice a second
  // for the rest of the battle.
  const bool moves = Vector3::Distance(transform()->position(), target) > kContactDistance;
  if (moves && !offOldTV && OldTV) OldTV->PlayOldTV();
}

Coroutine CameraScript::CatchUpCheck() {
  for (;;) {
    // Real time keeps slow motion from stretching the wait. As the wait precedes the test, a glide
    // lasts at least half a second.
    co_await WaitForSecondsRealtime{kCatchUpCheck};
    if (contact) {
      styleA = false;
      co_return;
    }
  }
}

void CameraScript::_RemoveTarger(uint64_t centreId) {
  // Empties the entry instead of erasing it: the empty slot is what makes LateUpdate glide to the
  // new middle.
  for (auto& entry : enemiesTrans)
    if (entry && entry->GetInstanceID() == centreId) entry = nullptr;
}

void CameraScript::slowCam() {
  if (styleA) return;
  styleA = true;
  blockStyleA = false;
}

void CameraScript::addNewEnemies(int value, const std::vector<Handle<Transform>>& transTemp) {
  slowCam();
  const size_t n = static_cast<size_t>(std::clamp(value, 0, static_cast<int>(transTemp.size())));
  if (value < 0 || static_cast<size_t>(value) > transTemp.size())
    Debug::LogWarning("CameraScript.addNewEnemies: " + std::to_string(value) + " of " +
                      std::to_string(transTemp.size()) + " tracking points; tracking " + std::to_string(n));
  // Hands the coroutine its own copy of the first n handles, since it runs on after the caller's
  // vector may be gone.
  StartCoroutine(ReplaceTracking({transTemp.begin(), transTemp.begin() + static_cast<std::ptrdiff_t>(n)}));
}

Coroutine CameraScript::ReplaceTracking(std::vector<Handle<Transform>> list) {
  co_await WaitForEndOfFrame{};
  enemiesTrans = std::move(list);
}

bool CameraScript::check(Vector3 temp) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  pos = cam->WorldToViewportPoint(temp);
  // Both coordinates must lie strictly between 0.15 and 0.85, so a point at (0.5, 0.9) fails.
  return pos.x > kViewMargin && pos.x < 1 - kViewMargin && pos.y > kViewMargin && pos.y < 1 - kViewMargin;
}

}  // namespace game
