// The mode catalogue: one source of truth for the menu's mode list and for a level started
// straight from the command line. It is the prefab "ModeCatalogue": one child per mode, in
// display order, each with a ModeRecord.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "game/state/ram_mode.h"

namespace game {

// One mode of the catalogue, as scene data.
class ModeRecord : public engine::Component {
 public:
  std::string keyMode, nameUI;
  int maxLevel = 0;
  int price = 0;
  std::shared_ptr<engine::Sprite> imageMode;
  int indexMode = 0;
  std::string keyNext;

  MODEINFO Info() const { return {keyMode, nameUI, maxLevel, price, imageMode, indexMode, keyNext}; }
};

struct ModeCatalogue {
  static constexpr const char* kPrefab = "ModeCatalogue";
  // The records of the catalogue prefab, keyNext chained to the following mode; empty (with an
  // error line naming the prefab) when it is missing or damaged.
  static std::vector<MODEINFO> Load(const std::string& prefab = kPrefab);
  // "Classic_3" -> ("Classic", 3); false for names that are not a mode key, "_" and a level.
  static bool SplitLevelScene(const std::string& scene, std::string& mode, int& level);
  // Fills RAMMode for a level launched straight by name, as the level list would; false when
  // the name is no level of the catalogue (RAMMode untouched).
  static bool PrepareLevelLaunch(const std::string& scene, const std::vector<MODEINFO>& catalogue);
  // The level CONTINUE plays after the last one played: that level again while it was never
  // won, else the first open level without three stars after it, through the following modes
  // and round to the campaign's start; the last one played when every open level has three
  // stars, or when it is no level of the catalogue. Reads the level keys.
  struct LevelRef {
    std::string mode;
    int level = 0;
  };
  static LevelRef NextLevelToPlay(const std::vector<MODEINFO>& catalogue, const std::string& mode, int level);
};

}  // namespace game
