/*
 * Plays one-shot effects on three audio sources, either when called directly or when a fight event
 * reports damage or a death. Awake settles which copy is the Instance, and the event handlers of
 * any other copy do nothing. The clip methods end in OneShot, which skips a missing source or clip
 * and applies the sound setting.
 */
#include "game/show/sound_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "game/fight/fight_events.h"
#include "game/show/listen_order.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SoundManager, ENGINE_FIELD(SoundManager, Audio_Dame), ENGINE_FIELD(SoundManager, Audio_Hit),
                 ENGINE_FIELD(SoundManager, Audio_Fx), ENGINE_FIELD(SoundManager, clipHit),
                 ENGINE_FIELD(SoundManager, clipDame), ENGINE_FIELD(SoundManager, clipDead_Player),
                 ENGINE_FIELD(SoundManager, clipShot), ENGINE_FIELD(SoundManager, clipSaw),
                 ENGINE_FIELD(SoundManager, clipCountdown), ENGINE_FIELD(SoundManager, clipButton));

// Subscribing happens at construction, before Awake has picked the Instance, so a duplicate is
// subscribed too; the handlers' Instance check keeps one blow from sounding twice.
SoundManager::SoundManager()
    : onDamage_(EventChannel<DamageDealt>::Subscribe<&SoundManager::OnDamageDealt>(listen_order::kSound, this)),
      onDeath_(EventChannel<FighterDied>::Subscribe<&SoundManager::OnFighterDied>(listen_order::kSound, this)) {}

void SoundManager::OnDamageDealt(const DamageDealt&) {
  if (Instance.get() == this) playClipDame();
}

void SoundManager::OnFighterDied(const FighterDied&) {
  if (Instance.get() == this) playClip_Dead();
}

void SoundManager::Awake() {
  // Both the session flag and a live Instance are needed to reject this copy; if either is
  // missing, it takes over.
  if (session().soundManagerExists && Instance && Instance.get() != this) {
    gameObject()->world().Destroy(gameObject());
    return;
  }
  session().soundManagerExists = true;
  Instance = this;  // at once, so a battle's first hit already finds it
  gameObject()->world().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  // A duplicate already marked for destruction in Awake must not replace the survivor here.
  if (!gameObject()->destroyRequested()) Instance = this;
}

void SoundManager::OnDestroy() {
  // A duplicate being destroyed leaves the survivor's handle and flag alone.
  if (Instance.get() == this) {
    Instance = nullptr;
    session().soundManagerExists = false;
  }
}

bool SoundManager::SoundOn() { return PlayerPrefs::GetInt(keys::Sound) == 1; }

void SoundManager::OneShot(AudioSource* source, const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!source || !clip) return;
  // The setting is read again for each sound, so a change takes effect without a call to this
  // class.
  source->mute = !SoundOn();
  source->PlayOneShot(clip, volume);
}

void SoundManager::playClipDame() {
  if (!Audio_Dame) return;
  Audio_Dame->Stop();
  OneShot(Audio_Dame, clipDame);
}

void SoundManager::playClipHit() {
  if (!Audio_Hit || Audio_Hit->isPlaying()) return;
  OneShot(Audio_Hit, clipHit);
}

// No Stop here, unlike playClipDame, so a damage sound already playing on the shared source is not
// cut.
void SoundManager::playClip_Dead() { OneShot(Audio_Dame, clipDead_Player, 1); }
void SoundManager::playClipShot() { OneShot(Audio_Fx, clipShot); }
void SoundManager::playClipSaw() { OneShot(Audio_Fx, clipSaw); }
void SoundManager::playClipCountdown() { OneShot(Audio_Fx, clipCountdown); }
void SoundManager::playClipButton() { OneShot(Audio_Fx, clipButton); }

}  // namespace game
