#include "game/flow/mode_catalogue.h"

#include <cctype>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/resources.h"
#include "game/flow/game_launch.h"
#include "game/state/game_speed.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ModeRecord, ENGINE_FIELD(ModeRecord, keyMode), ENGINE_FIELD(ModeRecord, nameUI),
                 ENGINE_FIELD(ModeRecord, maxLevel), ENGINE_FIELD(ModeRecord, price),
                 ENGINE_FIELD(ModeRecord, imageMode), ENGINE_FIELD(ModeRecord, indexMode),
                 ENGINE_FIELD(ModeRecord, keyNext));

// --scene Classic_3 starts that level as if the level list had launched it.
void PrepareLevelOfScene(const GameLaunch& launch) {
  if (launch.scene.empty()) return;
  std::string mode;
  int level = 0;
  if (!ModeCatalogue::SplitLevelScene(launch.scene, mode, level)) return;
  std::vector<MODEINFO> catalogue = ModeCatalogue::Load();
  if (!ModeCatalogue::PrepareLevelLaunch(launch.scene, catalogue)) return;
  session().battle.speedVelocity = StoredGameSpeed();
}

std::vector<MODEINFO> ModeCatalogue::Load(const std::string& prefab) {
  std::vector<DataError> errors;
  GameObject* root = Resources::LoadPrefab(prefab, &errors);
  std::vector<MODEINFO> out;
  if (!root) {
    Debug::LogError("ModeCatalogue: the prefab \"" + prefab + "\" could not be loaded; no modes");
    return out;
  }
  for (Transform* child : root->transform()->children())
    if (const ModeRecord* r = child->gameObject()->GetComponent<ModeRecord>()) out.push_back(r->Info());
  for (size_t i = 0; i + 1 < out.size(); ++i) out[i].keyNext = out[i + 1].keyMode;
  return out;
}

bool ModeCatalogue::SplitLevelScene(const std::string& scene, std::string& mode, int& level) {
  const size_t cut = scene.rfind('_');
  if (cut == std::string::npos || cut == 0 || cut + 1 >= scene.size() || scene.size() - cut > 4) return false;
  int n = 0;
  for (size_t i = cut + 1; i < scene.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(scene[i]))) return false;
    n = n * 10 + (scene[i] - '0');
  }
  if (n < 1 || scene[cut + 1] == '0') return false;
  mode = scene.substr(0, cut);
  level = n;
  return true;
}

bool ModeCatalogue::PrepareLevelLaunch(const std::string& scene, const std::vector<MODEINFO>& catalogue) {
  std::string mode;
  int level = 0;
  if (!SplitLevelScene(scene, mode, level)) return false;
  for (const MODEINFO& m : catalogue) {
    if (m.keyMode != mode) continue;
    if (level > m.maxLevel) return false;
    session().campaign.CreateClould(catalogue);
    session().campaign.nameMode = m.keyMode;
    session().campaign.nameLevel = std::to_string(level);
    session().campaign.nameUI = m.nameUI;
    session().campaign.keyModeNext = m.keyNext;
    session().campaign.maxlevel = m.maxLevel;
    session().campaign.replay = keys::StarsOfLevelState(PlayerPrefs::GetInt(keys::LevelKey(mode, level))) > 0;
    return true;
  }
  return false;
}

}  // namespace game
