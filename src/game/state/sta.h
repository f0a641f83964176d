// Sta: interface flags (advert readiness, controls live, back presses), session().ui. They live
// only in memory and keep their values across scene loads.
#pragma once

namespace game {

struct Sta {
  bool isReady = false;        // the home coin video can be shown
  bool isReady2 = false;       // the booster video can be shown
  bool isReadyDouble = false;  // the double-coins video can be shown
  bool isResur = false;        // the revive video can be shown
  bool isPlayAD = false;       // a booster video is owed at the end of the battle
  bool isJS = false;           // the battle's controls are live
  bool isNewDay = false;       // a new day began in this run
  int backNum = 0;             // back presses since the exit dialog was answered
  int isFlash = 0;             // end-panel flashes shown
};

}  // namespace game
