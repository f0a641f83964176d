/*
 * Reads the fighters' speed factor from the preferences and forces it into the playable range.
 */
#include "game/state/game_speed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"
#include "game/state/pref_keys.h"

namespace game {

float StoredGameSpeed() {
  using engine::PlayerPrefs;
  // Returns before the clamp, which would turn this 0 into 0.2.
  if (!PlayerPrefs::HasKey(keys::GameSpeed)) return 0;  // never set: the fighters' own slowest
  const float stored = PlayerPrefs::GetFloat(keys::GameSpeed);
  // A stored 100 gives 1.0 and NaN gives 0.6; NaN also differs from itself, so the test below
  // still warns.
  const float speed = std::isfinite(stored) ? std::clamp(stored, kMinGameSpeed, kMaxGameSpeed) : kDefaultGameSpeed;
  if (speed != stored)
    engine::Debug::LogWarning("the stored " + std::string(keys::GameSpeed) + " " + std::to_string(stored) +
                              " is outside " + std::to_string(kMinGameSpeed) + ".." + std::to_string(kMaxGameSpeed) +
                              ": the game plays at " + std::to_string(speed));
  return speed;
}

}  // namespace game
