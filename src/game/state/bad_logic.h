// BadLogic: battle flags and tuning values, kept across scene loads (session().battle).
#pragma once

namespace game {

struct BadLogic {
  bool win = false;               // the battle is won
  bool lose = false;              // the battle is lost
  bool pause = false;             // battle time is frozen
  bool boosterStengh = false;     // extra strength is active
  bool useHealth = false;         // the health booster was used this battle
  bool isVibration = false;       // vibrate on hits
  float speedVelocity = 0.0f;     // fighter speed factor (stored "GAMESPEED")
  float ranger = 0.8f;            // knockback factor
  float rangerMoveScript = 6.0f;  // movement force factor
  float powerOfStick = 2000.0f;   // weapon hit force
};

}  // namespace game
