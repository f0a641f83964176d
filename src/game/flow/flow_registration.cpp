#include "game/flow/flow_registration.h"

#include "engine/core/component_registry.h"

namespace game {

// The menu buttons' calls (MenuButton), each beside its component.
void DeclareButtonModeMenuCalls();
void DeclareContinueScriptMenuCalls();
void DeclareOptionManagerMenuCalls();
void DeclareReplaysPanelMenuCalls();
void DeclareStartManagerMenuCalls();
void DeclareTutorialManagerMenuCalls();
void FillPanelLinks();          // panel_links_wiring.cpp
void ShowFlowStateToProbes();   // gui_manager.cpp

// Each type's fields are declared beside its class (RAGBRAWL_COMPONENT in its .cpp).
void RegisterFlowComponents(engine::ComponentRegistry& registry) {
  // ad_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ADManager);
  // ad_panels.cpp
  RAGBRAWL_ADD_COMPONENT(registry, Creat);
  RAGBRAWL_ADD_COMPONENT(registry, IsShowAD);
  RAGBRAWL_ADD_COMPONENT(registry, BoosterAD);
  RAGBRAWL_ADD_COMPONENT(registry, IsReadyDouble);
  RAGBRAWL_ADD_COMPONENT(registry, OpenAD);
  RAGBRAWL_ADD_COMPONENT(registry, Control);
  RAGBRAWL_ADD_COMPONENT(registry, Hide);
  RAGBRAWL_ADD_COMPONENT(registry, IsFlash);
  // booster_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, BoosterManager);
  RAGBRAWL_ADD_COMPONENT(registry, BoosterScript);
  RAGBRAWL_ADD_METHODS(registry, BoosterScript);
  RAGBRAWL_ADD_COMPONENT(registry, HideBT);
  RAGBRAWL_ADD_METHODS(registry, HideBT);
  // booster_shop.cpp
  RAGBRAWL_ADD_COMPONENT(registry, EventAnimBuyCompleted);
  RAGBRAWL_ADD_METHODS(registry, EventAnimBuyCompleted);
  RAGBRAWL_ADD_COMPONENT(registry, EventAnimBasic);
  RAGBRAWL_ADD_METHODS(registry, EventAnimBasic);
  RAGBRAWL_ADD_COMPONENT(registry, Booster_Item);
  RAGBRAWL_ADD_COMPONENT(registry, Item_Booster);
  // card_stack.cpp
  RAGBRAWL_ADD_COMPONENT(registry, CardStack);
  // coin_label.cpp
  RAGBRAWL_ADD_COMPONENT(registry, CoinLabel);
  // daily_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ButtonGetCoin);
  RAGBRAWL_ADD_COMPONENT(registry, DailyManager);
  // desktop_publisher_host.cpp
  RAGBRAWL_ADD_COMPONENT(registry, DesktopPublisherHost);
  // end_game_script.cpp
  RAGBRAWL_ADD_COMPONENT(registry, EndGameScript);
  RAGBRAWL_ADD_COMPONENT(registry, PauseGameScript);
  RAGBRAWL_ADD_COMPONENT(registry, Resur);
  RAGBRAWL_ADD_METHODS(registry, Resur);
  // endless_mode_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, EndlessModeManager);
  // enemies_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, EnemiesManager);
  // exit_flow.cpp
  RAGBRAWL_ADD_COMPONENT(registry, Back);
  RAGBRAWL_ADD_COMPONENT(registry, Exit);
  // fade_script.cpp
  RAGBRAWL_ADD_COMPONENT(registry, FadeScript);
  RAGBRAWL_ADD_METHODS(registry, FadeScript);
  // gui_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, GUIManager);
  RAGBRAWL_ADD_METHODS(registry, GUIManager);
  // gui_screen_space.cpp
  RAGBRAWL_ADD_COMPONENT(registry, GUIScreenSpace);
  RAGBRAWL_ADD_METHODS(registry, GUIScreenSpace);
  RAGBRAWL_ADD_COMPONENT(registry, BG);
  RAGBRAWL_ADD_COMPONENT(registry, WinP);
  RAGBRAWL_ADD_COMPONENT(registry, Skip);
  // leaderboards.cpp
  RAGBRAWL_ADD_COMPONENT(registry, LeaderboardGG);
  RAGBRAWL_ADD_COMPONENT(registry, LeaderboardController);
  // level_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ButtonLevel);
  RAGBRAWL_ADD_COMPONENT(registry, LevelManager);
  RAGBRAWL_ADD_COMPONENT(registry, ContinueScript);
  RAGBRAWL_ADD_COMPONENT(registry, AutoSetInfoLevel);
  RAGBRAWL_ADD_COMPONENT(registry, AutoTakeTotalStar);
  // menu_button.cpp
  RAGBRAWL_ADD_COMPONENT(registry, MenuButton);
  // mission_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, MissionManager);
  RAGBRAWL_ADD_METHODS(registry, MissionManager);
  RAGBRAWL_ADD_COMPONENT(registry, CompleteMissionScript);
  RAGBRAWL_ADD_COMPONENT(registry, MissionScript);
  RAGBRAWL_ADD_COMPONENT(registry, LoadInfoMission);
  RAGBRAWL_ADD_COMPONENT(registry, PanelMission);
  RAGBRAWL_ADD_METHODS(registry, PanelMission);
  // mode_catalogue.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ModeRecord);
  // options.cpp
  RAGBRAWL_ADD_COMPONENT(registry, OptionChil);
  RAGBRAWL_ADD_COMPONENT(registry, OptionManager);
  RAGBRAWL_ADD_COMPONENT(registry, SpeedgameScript);
  // replay_controls.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ReplayControlButton);
  RAGBRAWL_ADD_COMPONENT(registry, ReplayControls);
  // replays_panel.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ReplaysPanel);
  // save_replay_button.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ReplayNameField);
  RAGBRAWL_ADD_METHODS(registry, ReplayNameField);
  RAGBRAWL_ADD_COMPONENT(registry, SaveReplayButton);
  RAGBRAWL_ADD_METHODS(registry, SaveReplayButton);
  // select_mode_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ButtonMode);
  RAGBRAWL_ADD_COMPONENT(registry, SelectModeManager);
  RAGBRAWL_ADD_COMPONENT(registry, SelectModeScript);
  // solo_mode_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, SoloModeManager);
  RAGBRAWL_ADD_METHODS(registry, SoloModeManager);
  RAGBRAWL_ADD_COMPONENT(registry, Multiplayer);
  RAGBRAWL_ADD_METHODS(registry, Multiplayer);
  // start_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, StartManager);
  RAGBRAWL_ADD_COMPONENT(registry, Init);
  RAGBRAWL_ADD_COMPONENT(registry, DontDestroyOnLoadScript);
  // sync_image.cpp
  RAGBRAWL_ADD_COMPONENT(registry, SyncImage);
  // tutorial_manager.cpp
  RAGBRAWL_ADD_COMPONENT(registry, TutorialManager);
  RAGBRAWL_ADD_COMPONENT(registry, SettingCanvasByVex);
  RAGBRAWL_ADD_COMPONENT(registry, BackgroundAutoScale);
  // video_ad_service.cpp
  RAGBRAWL_ADD_COMPONENT(registry, VideoAdService);
  // video_coin_rewards.cpp
  RAGBRAWL_ADD_COMPONENT(registry, ADGetCoin);
  RAGBRAWL_ADD_COMPONENT(registry, NumW);
  RAGBRAWL_ADD_COMPONENT(registry, WatchVideoGetCoin);
  RAGBRAWL_ADD_COMPONENT(registry, PanelWatchVideo);
  RAGBRAWL_ADD_COMPONENT(registry, ClickNum);
  RAGBRAWL_ADD_COMPONENT(registry, CoinNum);
  // viking_spawn_enemy.cpp
  RAGBRAWL_ADD_COMPONENT(registry, VikingSpawnEnemy);

  DeclareOptionManagerMenuCalls();
  DeclareReplaysPanelMenuCalls();
  DeclareButtonModeMenuCalls();
  DeclareStartManagerMenuCalls();
  DeclareTutorialManagerMenuCalls();
  DeclareContinueScriptMenuCalls();
}

void ConnectFlow() {
  FillPanelLinks();
  ShowFlowStateToProbes();
}

}  // namespace game
