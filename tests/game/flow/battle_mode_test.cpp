// The battle mode: the level flow writes it from its scene flags when it wakes and clears it when
// it goes; each shipped battle scene plays its own, read alike by the parts that wake before the
// flow (the roster) and after it (the HUD, the pause panel).
#include <gtest/gtest.h>

#include <string>

#include "../support/battle_fixture.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/end_game_script.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/state/session.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::World;

// The level flow without its opening (which freezes time and starts the countdown).
class QuietFlow : public GUIManager {
 public:
  void Start() override {}
};

struct Flags {
  bool boxer, endless, twoPlayer;
};

class BattleModeTest : public BattleTest {
 protected:
  // A flow whose scene flags are set before it wakes, as a scene load sets them.
  GameObject* MakeFlow(Flags f) {
    GameObject* go = world->CreateGameObject("GUI_");
    World::ConstructionScope scene(*world);
    auto* flow = go->AddComponent<QuietFlow>();
    flow->modeBoxer = f.boxer;
    flow->EndlessMode = f.endless;
    flow->TwoPlayerSolo = f.twoPlayer;
    return go;
  }
  void Remove(GameObject* go) {
    world->Destroy(go);
    world->FlushDestroyed();
  }
};

TEST_F(BattleModeTest, TheFlowWritesItsSceneFlagsAsTheModeAndClearsItWhenItGoes) {
  const struct {
    Flags flags;
    BattleMode mode;
    bool boxer, endless, twoPlayer;
  } cases[] = {
      {{false, false, false}, BattleMode::Campaign, false, false, false},
      {{false, true, false}, BattleMode::Endless, false, true, false},
      {{false, false, true}, BattleMode::TwoPlayer, false, false, true},
      {{true, false, true}, BattleMode::TwoPlayerBoxer, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ASSERT_EQ(session().mode, BattleMode::None);
    GameObject* flow = MakeFlow(c.flags);
    EXPECT_EQ(session().mode, c.mode);
    EXPECT_EQ(session().boxer(), c.boxer);
    EXPECT_EQ(session().endless(), c.endless);
    EXPECT_EQ(session().twoPlayer(), c.twoPlayer);
    Remove(flow);
    EXPECT_EQ(session().mode, BattleMode::None) << "the menus play no battle";
  }
}

TEST_F(BattleModeTest, OnlyTheFlowInChargeWritesOrClearsTheMode) {
  GameObject* first = MakeFlow({false, true, false});
  GameObject* second = MakeFlow({false, false, false});
  EXPECT_EQ(session().mode, BattleMode::Endless) << "a second flow is not the scene's";
  Remove(second);
  EXPECT_EQ(session().mode, BattleMode::Endless);
  Remove(first);
  EXPECT_EQ(session().mode, BattleMode::None);
}

TEST_F(BattleModeTest, EachShippedBattleScenePlaysItsModeAndTheMenuNone) {
  ASSERT_EQ(UseShippedAssets(), "");
  const struct {
    const char* scene;
    BattleMode mode;
  } cases[] = {
      {"Classic_1", BattleMode::Campaign},
      {"EndlessMode", BattleMode::Endless},
      {"2 Player", BattleMode::TwoPlayer},
      {"2PlayerBoxer", BattleMode::TwoPlayerBoxer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.scene));
    Frames(1);
    EXPECT_EQ(session().mode, c.mode);
    // The roster wakes before the flow in these scenes; it still plays the scene's mode.
    ASSERT_TRUE(EnemiesManager::Instance);
    EXPECT_EQ(EnemiesManager::Instance->endlessMode, session().endless());
    EXPECT_EQ(EnemiesManager::Instance->modeSolo, session().twoPlayer());
    ASSERT_TRUE(GUIScreenSpace::Instance);
    EXPECT_EQ(GUIScreenSpace::Instance->endLessMode, session().endless());
    ASSERT_TRUE(GUIManager::Instance && GUIManager::Instance->pauseGameScript);
    EXPECT_EQ(GUIManager::Instance->pauseGameScript->state, session().endless());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu"));
    EXPECT_EQ(session().mode, BattleMode::None);
  }
}

}  // namespace
}  // namespace game::testing
