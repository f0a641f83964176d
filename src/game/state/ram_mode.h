// RAMMode: the current mode and level, kept in memory across scene loads, and the catalogue
// of modes the mode list registers.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

// One mode of the campaign.
struct MODEINFO {
  std::string keyMode;  // "Classic": prefix of the mode's preference keys and scene names
  std::string nameUI;   // display name
  int maxLevel = 0;
  int price = 0;
  std::shared_ptr<engine::Sprite> imageMode;
  int indexMode = 0;
  std::string keyNext;  // key of the following mode
};

struct RAMMode {
  static inline std::string nameMode = "Classic";  // key of the current mode
  static inline std::string nameLevel = "1";       // current level number, decimal text
  static inline std::string nameUI = "Classic";    // display name of the current mode
  static inline std::string keyModeNext;           // key of the following mode
  static inline int maxlevel = 0;                  // number of levels of the current mode
  static inline bool replayLevel = false;          // the next battle start is a restart
  static inline bool replay = true;                // the level being launched was already won
  static inline std::vector<MODEINFO> MODEINFOS;   // the catalogue
  static inline MODEINFO CURMODEINFO;              // the record found by the last lookup
  static inline bool hasCurModeInfo = false;       // a lookup has found a record

  static void CreateClould(std::vector<MODEINFO> list) { MODEINFOS = std::move(list); }
  // The first record with this key becomes CURMODEINFO; without one CURMODEINFO stays.
  static const MODEINFO& _MODEINFO(const std::string& key) {
    for (const MODEINFO& m : MODEINFOS)
      if (m.keyMode == key) {
        CURMODEINFO = m;
        hasCurModeInfo = true;
        break;
      }
    return CURMODEINFO;
  }
  // A record of this key is in the catalogue.
  static bool HasMode(const std::string& key) {
    for (const MODEINFO& m : MODEINFOS)
      if (m.keyMode == key) return true;
    return false;
  }

  // Back to the values of a fresh process (tests).
  static void Reset() {
    nameMode = nameUI = "Classic";
    nameLevel = "1";
    keyModeNext.clear();
    maxlevel = 0;
    replayLevel = false;
    replay = true;
    MODEINFOS.clear();
    CURMODEINFO = {};
    hasCurModeInfo = false;
  }
};

}  // namespace game

