#include "game/show/hit_effects.h"

#include "game/show/sound_manager.h"
#include "game/show/create_object_pooling.h"
#include "game/show/effect_pools.h"
#include "engine/core/component_registry.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(HiAManScript, RAGBRAWL_FIELD(HiAManScript, ob));
RAGBRAWL_COMPONENT(HitCircleManager, RAGBRAWL_FIELD(HitCircleManager, ob));
RAGBRAWL_COMPONENT(HitSmokeManager, RAGBRAWL_FIELD(HitSmokeManager, ob));
RAGBRAWL_COMPONENT(HitCircleBMan, RAGBRAWL_FIELD(HitCircleBMan, ob));
RAGBRAWL_COMPONENT(HitBMan, RAGBRAWL_FIELD(HitBMan, ob));

void HiAManScript::Awake() { Instance = this; }
void HiAManScript::play(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

void HitCircleManager::Start() { Instance = this; }
void HitCircleManager::playHit(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

void HitSmokeManager::Start() {
  Instance = this;
  posLate = {0, 0, 0};
}

void HitSmokeManager::playEffect(Vector3 position) {
  if (Vector3::Distance(position, posLate) <= kMinDistance) return;
  if (ob) ob->_ChooseEffect(position);
  if (SoundManager::Instance) SoundManager::Instance->playClipHit();
  posLate = position;
}

void HitCircleBMan::Awake() { Instance = this; }
void HitCircleBMan::play(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

void HitBMan::Awake() { Instance = this; }
void HitBMan::play(Vector3 position) {
  if (ob) ob->_ChooseEffect(position);
}

}  // namespace game
