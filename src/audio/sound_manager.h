// SoundManager: the sound-effect player that survives scene loads.
#pragma once

#include "engine/core/component.h"

namespace game {

class SoundManager : public engine::Component {
 public:
  static inline engine::Handle<SoundManager> Instance;
  virtual void playClip_Dead();
  // Damage sound; a new one cuts the previous one.
  virtual void playClipDame();
  // The hit sound of a contact that does no damage (with its smoke).
  virtual void playClipHit();
};

}  // namespace game
