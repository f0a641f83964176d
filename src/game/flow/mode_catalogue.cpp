#include "game/flow/mode_catalogue.h"

#include <cctype>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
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

namespace {
bool levelLaunched = false;  // --scene named a level of the catalogue
}  // namespace

// --scene Classic_3 starts that level as if the level list had launched it.
void PrepareLevelOfScene(const GameLaunch& launch) {
  levelLaunched = false;
  if (launch.scene.empty()) return;
  std::string mode;
  int level = 0;
  if (!ModeCatalogue::SplitLevelScene(launch.scene, mode, level)) return;
  std::vector<MODEINFO> catalogue = ModeCatalogue::Load();
  if (!ModeCatalogue::PrepareLevelLaunch(launch.scene, catalogue)) return;
  levelLaunched = true;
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

// The services the menu scene leaves behind for the battles it starts: the ad facade (which
// attaches the publisher's host) and the sound-effect player. Each keeps the first copy only.
constexpr const char* kMenuServices[] = {"Platform/ADManager", "SoundManager"};

// --scene of a battle the menu starts (a level, the endless or a two-player arena): the battle
// gets what it would have had coming from the menu, so its offers and sounds work.
void BuildMenuServices(const GameLaunch& launch) {
  const std::string& scene = launch.scene;
  if (!levelLaunched && scene != "EndlessMode" && scene != "2 Player" && scene != "2PlayerBoxer") return;
  for (const char* prefab : kMenuServices) {
    std::vector<DataError> errors;
    const GameObject* templ = Resources::LoadPrefab(prefab, &errors);
    if (!templ) {
      Debug::LogError(std::string("the menu's service \"") + prefab +
                      "\" could not be loaded; the battle goes without it");
      continue;
    }
    if (GameObject* copy = Instantiate(templ)) copy->name = templ->name;  // as the menu names it
  }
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

ModeCatalogue::LevelRef ModeCatalogue::NextLevelToPlay(const std::vector<MODEINFO>& catalogue, const std::string& mode,
                                                       int level) {
  std::vector<LevelRef> all;
  size_t at = SIZE_MAX;
  for (const MODEINFO& m : catalogue)
    for (int n = 1; n <= m.maxLevel; ++n) {
      if (m.keyMode == mode && n == level) at = all.size();
      all.push_back({m.keyMode, n});
    }
  if (at == SIZE_MAX) return {mode, level};
  auto state = [](const LevelRef& r) { return engine::PlayerPrefs::GetInt(keys::LevelKey(r.mode, r.level)); };
  if (state(all[at]) == 4) return all[at];  // open, never won: not done yet
  for (size_t i = 1; i <= all.size(); ++i) {
    const LevelRef& r = all[(at + i) % all.size()];
    const int s = state(r);
    if (s == 4 || s == 1 || s == 2) return r;
  }
  return {mode, level};
}

}  // namespace game
