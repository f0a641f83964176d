// BadLogic: process-wide battle state and tuning values, kept across scene loads.
#pragma once

namespace game {

struct BadLogic {
  static inline bool win = false;            // the battle is won
  static inline bool lose = false;           // the battle is lost
  static inline bool pause = false;          // battle time is frozen
  static inline bool boosterStengh = false;  // extra strength is active
  static inline bool useHealth = false;      // the health booster was used this battle
  static inline bool isVibration = false;    // vibrate on hits
  static inline float speedVelocity = 0.0f;  // fighter speed factor (stored "GAMESPEED")
  static inline float ranger = 0.8f;         // knockback factor
  static inline float rangerMoveScript = 6.0f;  // movement force factor
  static inline float powerOfStick = 2000.0f;   // weapon hit force

  // Back to the values of a fresh process (tests).
  static void Reset() {
    win = lose = pause = boosterStengh = useHealth = isVibration = false;
    speedVelocity = 0.0f;
    ranger = 0.8f;
    rangerMoveScript = 6.0f;
    powerOfStick = 2000.0f;
  }
};

}  // namespace game
