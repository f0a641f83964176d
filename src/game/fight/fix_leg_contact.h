// FixLegContact: on the left thigh, pushes the two legs apart whenever the force points of
// the two thighs come closer than minRange (at most once per 0.5 s of real time).
#pragma once

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SwapColorOnHit;

class FixLegContact : public engine::Component {
 public:
  engine::Handle<SwapColorOnHit> swapMain;                 // left thigh
  engine::Handle<SwapColorOnHit> swapMain_2;               // left shin
  engine::Handle<SwapColorOnHit> swapDual;                 // right thigh
  engine::Handle<SwapColorOnHit> swapDual_2;               // right shin
  engine::Handle<engine::Transform> pointMain, pointDual;  // the thighs' "PointForce"
  float minRange = 0.9f;
  float distance = 0;
  bool checking = false;
  engine::Handle<engine::Transform> transMainDirec;  // "PosFixLeg", riding on pointMain
  engine::Handle<engine::Transform> transDualDirec;  // "PosFixLegDual", riding on pointDual
  engine::Handle<engine::GameObject> pref;           // the resource "PosFixLeg"
  bool ignore = false;

  // Places the two direction markers and finds the shins; call right after setting
  // swapMain, swapDual, pointMain and pointDual.
  void SetOnStart();

  void Awake() override;
  void Update() override;

 private:
  void LoadPref();
  void PushApart();
  engine::Transform* MakeMarker(const char* name, engine::Transform* at, engine::Transform* parent);
  engine::Coroutine CoolDown();
};

}  // namespace game
