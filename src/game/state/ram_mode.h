// RAMMode: the current mode and level, kept in memory across scene loads, and the catalogue
// of modes the mode list registers (session().campaign).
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
  std::string nameMode = "Classic";  // key of the current mode
  std::string nameLevel = "1";       // current level number, decimal text
  std::string nameUI = "Classic";    // display name of the current mode
  std::string keyModeNext;           // key of the following mode
  int maxlevel = 0;                  // number of levels of the current mode
  bool replayLevel = false;          // the next battle start is a restart
  bool replay = true;                // the level being launched was already won
  std::vector<MODEINFO> MODEINFOS;   // the catalogue
  MODEINFO CURMODEINFO;              // the record found by the last lookup
  bool hasCurModeInfo = false;       // a lookup has found a record

  void CreateClould(std::vector<MODEINFO> list) { MODEINFOS = std::move(list); }
  // The first record with this key becomes CURMODEINFO; without one CURMODEINFO stays.
  const MODEINFO& _MODEINFO(const std::string& key) {
    for (const MODEINFO& m : MODEINFOS)
      if (m.keyMode == key) {
        CURMODEINFO = m;
        hasCurModeInfo = true;
        break;
      }
    return CURMODEINFO;
  }
  // A record of this key is in the catalogue.
  bool HasMode(const std::string& key) const {
    for (const MODEINFO& m : MODEINFOS)
      if (m.keyMode == key) return true;
    return false;
  }
};

}  // namespace game
