// SoundManager: the fight and interface sound effects. The first copy survives scene loads;
// copies in later scenes remove themselves, so scenes may each carry one.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/fight/event_channel.h"

namespace game {

struct DamageDealt;
struct FighterDied;

class SoundManager : public engine::Component {
 public:
  static inline engine::Handle<SoundManager> Instance;

  engine::Handle<engine::AudioSource> Audio_Dame;  // damage and death
  engine::Handle<engine::AudioSource> Audio_Hit;   // contacts without damage
  engine::Handle<engine::AudioSource> Audio_Fx;    // shots, saws, countdown, buttons
  std::shared_ptr<engine::AudioClip> clipHit, clipDame, clipDead_Player;
  std::shared_ptr<engine::AudioClip> clipShot, clipSaw, clipCountdown, clipButton;

  SoundManager();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Damage sound; a new one cuts the previous one.
  virtual void playClipDame();
  // Hit sound; dropped while the previous one still plays.
  virtual void playClipHit();
  // A fighter's death, over whatever plays on the damage source.
  virtual void playClip_Dead();
  virtual void playClipShot();
  virtual void playClipSaw();
  virtual void playClipCountdown();
  virtual void playClipButton();

 private:
  // Sound effects follow the "SOUND" setting at the moment they play.
  static bool SoundOn();
  void OneShot(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip, float volume = 1);
  // The Instance sounds the fight's damage and deaths.
  void OnDamageDealt(const DamageDealt& damage);
  void OnFighterDied(const FighterDied& death);
  EventSubscription onDamage_, onDeath_;
};

}  // namespace game
