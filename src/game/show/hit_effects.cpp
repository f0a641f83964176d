/*
 * Turns fight events into pooled effects: a hit shows a figure and a ring, a parried blow shows
 * smoke with a sound, and a collapse shows its own ring and burst. Each class subscribes in its
 * constructor, but only its current Instance plays, and Awake or Start sets that. The copies come
 * from the pool in ob, and without a pool no effect is shown.
 */
#include "game/show/hit_effects.h"

#include "engine/core/component_registry.h"
#include "game/fight/fight_events.h"
#include "game/show/create_object_pooling.h"
#include "game/show/effect_pools.h"
#include "game/show/listen_order.h"
#include "game/show/sound_manager.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(HiAManScript, ENGINE_FIELD(HiAManScript, ob));
ENGINE_COMPONENT(HitCircleManager, ENGINE_FIELD(HitCircleManager, ob));
ENGINE_COMPONENT(HitSmokeManager, ENGINE_FIELD(HitSmokeManager, ob));
ENGINE_COMPONENT(HitCircleBMan, ENGINE_FIELD(HitCircleBMan, ob));
ENGINE_COMPONENT(HitBMan, ENGINE_FIELD(HitBMan, ob));

HiAManScript::HiAManScript()
    : onHit_(EventChannel<FighterHit>::Subscribe<&HiAManScript::OnFighterHit>(listen_order::kHitFigure, this)) {}
void HiAManScript::OnFighterHit(const FighterHit& hit) {
  if (Instance.get() == this) play(hit.point);
}
// Set without a test, so the component that wakes last takes over the events.
void HiAManScript::Awake() { Instance = this; }
void HiAManScript::play(Vector3 position) {
  // The result is ignored: when every copy is busy, this hit simply shows no figure.
  if (ob) ob->_ChooseEffect(position);
}

HitCircleManager::HitCircleManager()
    : onHit_(EventChannel<FighterHit>::Subscribe<&HitCircleManager::OnFighterHit>(listen_order::kHitRing, this)) {}
void HitCircleManager::OnFighterHit(const FighterHit& hit) {
  if (Instance.get() == this) playHit(hit.point);
}
void HitCircleManager::Start() { Instance = this; }
void HitCircleManager::playHit(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

HitSmokeManager::HitSmokeManager()
    : onParried_(EventChannel<BlowParried>::Subscribe<&HitSmokeManager::OnBlowParried>(listen_order::kHitSmoke, this)) {
}
void HitSmokeManager::OnBlowParried(const BlowParried& blow) {
  if (Instance.get() == this) playEffect(blow.point);
}
void HitSmokeManager::Start() {
  Instance = this;
  posLate = {0, 0, 0};
}

void HitSmokeManager::playEffect(Vector3 position) {
  // Drops both smoke and sound for a parry too near the last one shown. Only distance counts, not
  // time, and posLate stays put on a drop, so small steps add up until one is far enough away.
  if (Vector3::Distance(position, posLate) <= kMinDistance) return;
  if (ob) ob->_ChooseEffect(position);
  // Does not depend on the pool: the sound plays even when no copy was free.
  if (SoundManager::Instance) SoundManager::Instance->playClipHit();
  posLate = position;
}

HitCircleBMan::HitCircleBMan()
    : onRing_(EventChannel<DeathRingDue>::Subscribe<&HitCircleBMan::OnRingDue>(listen_order::kDeathEffects, this)) {}
void HitCircleBMan::OnRingDue(const DeathRingDue& due) {
  // The position comes from the event, so the ring needs nothing from the dying fighter itself.
  if (Instance.get() == this) play(due.position);
}
void HitCircleBMan::Awake() { Instance = this; }
void HitCircleBMan::play(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

HitBMan::HitBMan()
    : onBurst_(EventChannel<DeathBurstDue>::Subscribe<&HitBMan::OnBurstDue>(listen_order::kDeathEffects, this)) {}
void HitBMan::OnBurstDue(const DeathBurstDue& due) {
  if (Instance.get() == this) play(due.position);
}
void HitBMan::Awake() { Instance = this; }
void HitBMan::play(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

}  // namespace game
