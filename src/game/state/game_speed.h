// The fighters' speed factor the options slider sets (stored "GAMESPEED"), read back within the
// slider's range: a file edited to -1 or 100 must not make a battle unwinnable or trivial.
#pragma once

namespace game {

inline constexpr float kMinGameSpeed = 0.2f, kMaxGameSpeed = 1.0f, kDefaultGameSpeed = 0.6f;

// The stored factor, clamped into kMinGameSpeed..kMaxGameSpeed with a warning (a non-finite
// one is the default); 0 when none is stored, which the fighters read as their slowest.
float StoredGameSpeed();

}  // namespace game
