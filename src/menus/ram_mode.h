// RAMMode: the current mode and level, kept in memory across scene loads.
#pragma once

#include <string>

namespace game {

struct RAMMode {
  static inline std::string nameMode = "Classic";  // key of the current mode
  static inline std::string nameLevel = "1";       // current level number, decimal text
  static inline std::string nameUI = "Classic";    // display name of the current mode
  static inline std::string keyModeNext;           // key of the following mode
  static inline int maxlevel = 0;                  // number of levels of the current mode
  static inline bool replayLevel = false;          // the next battle start is a restart

  // Back to the values of a fresh process (tests).
  static void Reset() {
    nameMode = nameUI = "Classic";
    nameLevel = "1";
    keyModeNext.clear();
    maxlevel = 0;
    replayLevel = false;
  }
};

}  // namespace game
