// Sta: process-wide interface flags (advert readiness, controls live, back presses).
// They live only in memory and keep their values across scene loads.
#pragma once

namespace game {

struct Sta {
  static inline bool isReady = false;        // the home coin video can be shown
  static inline bool isReady2 = false;       // the booster video can be shown
  static inline bool isReadyDouble = false;  // the double-coins video can be shown
  static inline bool isResur = false;        // the revive video can be shown
  static inline bool isPlayAD = false;       // a booster video is owed at the end of the battle
  static inline bool isJS = false;           // the battle's controls are live
  static inline bool isNewDay = false;       // a new day began in this run
  static inline int backNum = 0;             // back presses since the exit dialog was answered
  static inline int isFlash = 0;             // end-panel flashes shown

  // Back to the values of a fresh process (tests).
  static void Reset() {
    isReady = isReady2 = isReadyDouble = isResur = isPlayAD = isJS = isNewDay = false;
    backNum = isFlash = 0;
  }
};

}  // namespace game
