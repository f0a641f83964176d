/*
 * Measures the gap between the two thigh points on each update and, when it is too small, pushes
 * both thighs and both shins away from the other leg, then pauses itself. The push directions come
 * from two markers that SetOnStart builds, so no push happens before that setup has run. Update
 * also stays idle until checking is turned on.
 */
#include "game/fight/fix_leg_contact.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/fight/limb_tuning.h"
#include "game/fight/swap_color_on_hit.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(FixLegContact, ENGINE_FIELD(FixLegContact, swapMain), ENGINE_FIELD(FixLegContact, swapMain_2),
                 ENGINE_FIELD(FixLegContact, swapDual), ENGINE_FIELD(FixLegContact, swapDual_2),
                 ENGINE_FIELD(FixLegContact, pointMain), ENGINE_FIELD(FixLegContact, pointDual),
                 ENGINE_FIELD(FixLegContact, minRange), ENGINE_FIELD(FixLegContact, checking),
                 ENGINE_FIELD(FixLegContact, transMainDirec), ENGINE_FIELD(FixLegContact, transDualDirec),
                 ENGINE_FIELD(FixLegContact, pref));

namespace {

// A null limb or a missing sibling gives null, and PushApart then leaves that shin out.
SwapColorOnHit* SiblingLimb(const SwapColorOnHit* limb, const char* name) {
  Transform* t = limb ? LimbTuning::Sibling(*limb, name) : nullptr;
  return t ? t->gameObject()->GetComponent<SwapColorOnHit>() : nullptr;
}

}  // namespace

void FixLegContact::Awake() { LoadPref(); }

// The tuning adds this component and sets it up at once, which may come before its Awake.
void FixLegContact::LoadPref() {
  // pref doubles as the "already done" flag: once it is loaded, a later call leaves minRange
  // alone, while after a failed load the next call tries again.
  if (pref) return;
  minRange = 0.9f;
  pref = Resources::LoadPrefab("PosFixLeg");
  if (!pref) Debug::LogError("FixLegContact on \"" + gameObject()->name + "\": resource \"PosFixLeg\" not found");
}

void FixLegContact::SetOnStart() {
  LoadPref();
  if (!pointMain || !pointDual) {
    Debug::LogError("FixLegContact on \"" + gameObject()->name + "\": a thigh has no \"PointForce\"");
    return;
  }
  // Each marker is placed on the other thigh's point but parented to its own, so it keeps pointing
  // to where the other leg was at setup.
  transMainDirec = MakeMarker("PosFixLeg", pointDual, pointMain);
  transDualDirec = MakeMarker("PosFixLegDual", pointMain, pointDual);
  swapMain_2 = SiblingLimb(swapMain, "3Quad_Leg_Left (1)");
  swapDual_2 = SiblingLimb(swapDual, "3Quad_Leg_Right (1)");
}

Transform* FixLegContact::MakeMarker(const char* name, Transform* at, Transform* parent) {
  // Without the prefab a bare object serves, since only the marker's position matters.
  GameObject* marker = pref ? Instantiate(pref) : gameObject()->world().CreateGameObject(name);
  marker->name = name;
  marker->transform()->SetPosition(at->position());
  marker->transform()->SetParent(parent, true);
  return marker->transform();
}

void FixLegContact::Update() {
  if (!checking || !swapMain || !swapMain->enabled() || !pointMain || !pointDual) return;
  distance = Vector2::Distance(pointMain->position(), pointDual->position());
  // The distance stays current during the pause; ignore holds back only the push.
  if (distance < minRange && !ignore) PushApart();
}

void FixLegContact::PushApart() {
  if (!transMainDirec || !transDualDirec) return;
  // With pointMain at x = -0.5 and its marker at x = 0.5, dM is (1, 0), and the negated push goes
  // left, away from the other leg.
  const Vector2 dM = Vector2(transMainDirec->position()) - Vector2(pointMain->position());
  const Vector2 dD = Vector2(transDualDirec->position()) - Vector2(pointDual->position());
  if (swapMain) swapMain->add_froce_fixStay(-dM, 1);
  if (swapMain_2) swapMain_2->add_froce_fixStay(-dM, 0.6f);
  if (swapDual) swapDual->add_froce_fixStay(-dD, 1);
  if (swapDual_2) swapDual_2->add_froce_fixStay(-dD, 0.6f);
  // Without this the push would repeat on every update while the legs stay close.
  ignore = true;
  StartCoroutine(CoolDown());
}

Coroutine FixLegContact::CoolDown() {
  co_await WaitForSecondsRealtime{0.5f};
  ignore = false;
}

}  // namespace game
