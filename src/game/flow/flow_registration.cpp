/*
 * Hands the flow's component types to a registry and makes the connections that need no registry.
 * RegisterFlowComponents goes through the types by name, adds the operations of those that have
 * some, and then runs the declarations of the menu buttons' calls. ConnectFlow is a separate step
 * that works on links and the probe's state provider instead of on types. Field lists stay beside
 * the classes, so a changed field needs no edit here, while a renamed type does.
 */
#include "game/flow/flow_registration.h"

#include "engine/core/component_registry.h"

namespace game {

// The menu buttons' calls (MenuButton), each beside its component.
void DeclareButtonModeMenuCalls();
// These are plain declarations, so each needs a definition in namespace game with the same name
// and parameter list; otherwise the calls in RegisterFlowComponents fail at link time.
void DeclareContinueScriptMenuCalls();
void DeclareControlsPanelMenuCalls();
void DeclareOptionManagerMenuCalls();
void DeclareReplaysPanelMenuCalls();
void DeclareOnlineMenuCalls();
void DeclareWardrobeMenuCalls();
void DeclareVersusCpuMenuCalls();
void DeclareStartManagerMenuCalls();
void DeclareTutorialManagerMenuCalls();
// Called from ConnectFlow and not during registration, unlike the menu calls declared above.
void FillPanelLinks();         // panel_links_wiring.cpp
// Gives ScreenProbe the static function GUIManager::FlowState, so no GUIManager has to exist yet
// when it runs.
void ShowFlowStateToProbes();  // gui_manager.cpp

// Each type's fields are declared beside its class (ENGINE_COMPONENT in its .cpp).
void RegisterFlowComponents(engine::ComponentRegistry& registry) {
  // ad_manager.cpp
  ENGINE_ADD_COMPONENT(registry, ADManager);
  // ad_panels.cpp
  ENGINE_ADD_COMPONENT(registry, Creat);
  ENGINE_ADD_COMPONENT(registry, IsShowAD);
  ENGINE_ADD_COMPONENT(registry, BoosterAD);
  ENGINE_ADD_COMPONENT(registry, IsReadyDouble);
  ENGINE_ADD_COMPONENT(registry, OpenAD);
  ENGINE_ADD_COMPONENT(registry, Control);
  ENGINE_ADD_COMPONENT(registry, Hide);
  ENGINE_ADD_COMPONENT(registry, IsFlash);
  // booster_manager.cpp
  ENGINE_ADD_COMPONENT(registry, BoosterManager);
  ENGINE_ADD_COMPONENT(registry, BoosterScript);
  // A type with operations takes a second line, and in each such pair here the component line
  // comes first. The operations themselves are listed by ENGINE_METHODS in the type's .cpp, as for
  // FadeScript and GUIManager.
  ENGINE_ADD_METHODS(registry, BoosterScript);
  ENGINE_ADD_COMPONENT(registry, HideBT);
  ENGINE_ADD_METHODS(registry, HideBT);
  // booster_shop.cpp
  ENGINE_ADD_COMPONENT(registry, EventAnimBuyCompleted);
  ENGINE_ADD_METHODS(registry, EventAnimBuyCompleted);
  ENGINE_ADD_COMPONENT(registry, EventAnimBasic);
  ENGINE_ADD_METHODS(registry, EventAnimBasic);
  ENGINE_ADD_COMPONENT(registry, Booster_Item);
  // Booster_Item and Item_Booster are two different types, not one entered twice; removing either
  // line would leave that type out of this list.
  ENGINE_ADD_COMPONENT(registry, Item_Booster);
  // card_stack.cpp
  ENGINE_ADD_COMPONENT(registry, CardStack);
  // coin_label.cpp
  ENGINE_ADD_COMPONENT(registry, CoinLabel);
  // daily_manager.cpp
  ENGINE_ADD_COMPONENT(registry, ButtonGetCoin);
  ENGINE_ADD_COMPONENT(registry, DailyManager);
  // desktop_publisher_host.cpp
  ENGINE_ADD_COMPONENT(registry, DesktopPublisherHost);
  // end_game_script.cpp
  ENGINE_ADD_COMPONENT(registry, EndGameScript);
  ENGINE_ADD_COMPONENT(registry, PauseGameScript);
  ENGINE_ADD_COMPONENT(registry, StarPop);
  ENGINE_ADD_COMPONENT(registry, Resur);
  ENGINE_ADD_METHODS(registry, Resur);
  // endless_mode_manager.cpp
  ENGINE_ADD_COMPONENT(registry, EndlessModeManager);
  // enemies_manager.cpp
  ENGINE_ADD_COMPONENT(registry, EnemiesManager);
  // exit_flow.cpp
  ENGINE_ADD_COMPONENT(registry, Back);
  // Exit has no methods line because its Awake attaches OnYes and OnNo to the two buttons in code.
  ENGINE_ADD_COMPONENT(registry, Exit);
  // fade_script.cpp
  ENGINE_ADD_COMPONENT(registry, FadeScript);
  // Publishes offblock only. loadIn and loadOut take a duration and are called directly from C++,
  // as GUIManager does before it changes scene.
  ENGINE_ADD_METHODS(registry, FadeScript);
  // gui_manager.cpp
  ENGINE_ADD_COMPONENT(registry, GUIManager);
  // Covers actions such as click_Pause and revivePlayer. A defeat does not come this way: it
  // reaches OnLose through the PlayerLost subscription made in GUIManager's constructor.
  ENGINE_ADD_METHODS(registry, GUIManager);
  // gui_screen_space.cpp
  ENGINE_ADD_COMPONENT(registry, GUIScreenSpace);
  ENGINE_ADD_METHODS(registry, GUIScreenSpace);
  ENGINE_ADD_COMPONENT(registry, BG);
  ENGINE_ADD_COMPONENT(registry, WinP);
  ENGINE_ADD_COMPONENT(registry, Skip);
  // leaderboards.cpp
  ENGINE_ADD_COMPONENT(registry, LeaderboardGG);
  ENGINE_ADD_COMPONENT(registry, LeaderboardController);
  // level_manager.cpp
  ENGINE_ADD_COMPONENT(registry, ButtonLevel);
  ENGINE_ADD_COMPONENT(registry, LevelManager);
  ENGINE_ADD_COMPONENT(registry, ContinueScript);
  ENGINE_ADD_COMPONENT(registry, AutoSetInfoLevel);
  ENGINE_ADD_COMPONENT(registry, AutoTakeTotalStar);
  // menu_button.cpp
  ENGINE_ADD_COMPONENT(registry, MenuButton);
  // mission_manager.cpp
  ENGINE_ADD_COMPONENT(registry, MissionManager);
  ENGINE_ADD_METHODS(registry, MissionManager);
  ENGINE_ADD_COMPONENT(registry, CompleteMissionScript);
  ENGINE_ADD_COMPONENT(registry, MissionScript);
  ENGINE_ADD_COMPONENT(registry, LoadInfoMission);
  ENGINE_ADD_COMPONENT(registry, PanelMission);
  ENGINE_ADD_METHODS(registry, PanelMission);
  // mode_catalogue.cpp
  ENGINE_ADD_COMPONENT(registry, ModeRecord);
  // controls_panel.cpp
  ENGINE_ADD_COMPONENT(registry, BindingRow);
  ENGINE_ADD_COMPONENT(registry, ControlsPanel);
  ENGINE_ADD_COMPONENT(registry, BindingLabel);
  // options.cpp
  ENGINE_ADD_COMPONENT(registry, OptionChil);
  // stick_presence.cpp
  ENGINE_ADD_COMPONENT(registry, StickPresence);
  ENGINE_ADD_COMPONENT(registry, OptionManager);
  ENGINE_ADD_COMPONENT(registry, AudioDisplayOptions);
  ENGINE_ADD_COMPONENT(registry, SpeedgameScript);
  // replay_controls.cpp
  ENGINE_ADD_COMPONENT(registry, ReplayControlButton);
  ENGINE_ADD_COMPONENT(registry, ReplayControls);
  // replays_panel.cpp
  ENGINE_ADD_COMPONENT(registry, ReplaysPanel);
  // online/online_screens.cpp
  ENGINE_ADD_COMPONENT(registry, OnlineButton);
  ENGINE_ADD_COMPONENT(registry, OnlineMenu);
  ENGINE_ADD_COMPONENT(registry, OnlineOverlay);
  // cpu_opponent.cpp
  ENGINE_ADD_COMPONENT(registry, CpuOpponent);
  ENGINE_ADD_COMPONENT(registry, VersusCpuMenu);
  // duel_rounds.cpp
  ENGINE_ADD_COMPONENT(registry, DuelRounds);
  // sandbox.cpp
  ENGINE_ADD_COMPONENT(registry, SandboxManager);
  ENGINE_ADD_COMPONENT(registry, SandboxTool);
  // wardrobe.cpp
  ENGINE_ADD_COMPONENT(registry, WardrobePanel);
  ENGINE_ADD_COMPONENT(registry, WardrobeItem);
  // save_replay_button.cpp
  ENGINE_ADD_COMPONENT(registry, ReplayNameField);
  ENGINE_ADD_METHODS(registry, ReplayNameField);
  ENGINE_ADD_COMPONENT(registry, SaveReplayButton);
  ENGINE_ADD_METHODS(registry, SaveReplayButton);
  // select_mode_manager.cpp
  ENGINE_ADD_COMPONENT(registry, ButtonMode);
  ENGINE_ADD_COMPONENT(registry, SelectModeManager);
  ENGINE_ADD_COMPONENT(registry, SelectModeScript);
  // solo_mode_manager.cpp
  ENGINE_ADD_COMPONENT(registry, SoloModeManager);
  ENGINE_ADD_METHODS(registry, SoloModeManager);
  ENGINE_ADD_COMPONENT(registry, Multiplayer);
  ENGINE_ADD_METHODS(registry, Multiplayer);
  // start_manager.cpp
  ENGINE_ADD_COMPONENT(registry, StartManager);
  ENGINE_ADD_COMPONENT(registry, Init);
  ENGINE_ADD_COMPONENT(registry, DontDestroyOnLoadScript);
  // sync_image.cpp
  ENGINE_ADD_COMPONENT(registry, SyncImage);
  // tutorial_manager.cpp
  ENGINE_ADD_COMPONENT(registry, TutorialManager);
  ENGINE_ADD_COMPONENT(registry, SettingCanvasByVex);
  ENGINE_ADD_COMPONENT(registry, BackgroundAutoScale);
  // video_ad_service.cpp
  ENGINE_ADD_COMPONENT(registry, VideoAdService);
  // video_coin_rewards.cpp
  ENGINE_ADD_COMPONENT(registry, ADGetCoin);
  ENGINE_ADD_COMPONENT(registry, NumW);
  ENGINE_ADD_COMPONENT(registry, WatchVideoGetCoin);
  ENGINE_ADD_COMPONENT(registry, PanelWatchVideo);
  ENGINE_ADD_COMPONENT(registry, ClickNum);
  ENGINE_ADD_COMPONENT(registry, CoinNum);
  // viking_spawn_enemy.cpp
  ENGINE_ADD_COMPONENT(registry, VikingSpawnEnemy);

  // None of these calls receives the registry, so what they declare does not depend on the one
  // passed in, and registering into a second registry runs them all again. A new menu-call
  // function needs both a declaration at the top and a call here.
  DeclareOptionManagerMenuCalls();
  DeclareControlsPanelMenuCalls();
  DeclareReplaysPanelMenuCalls();
  DeclareOnlineMenuCalls();
  DeclareWardrobeMenuCalls();
  DeclareVersusCpuMenuCalls();
  DeclareButtonModeMenuCalls();
  DeclareStartManagerMenuCalls();
  DeclareTutorialManagerMenuCalls();
  DeclareContinueScriptMenuCalls();
}

// Takes no registry and touches none, so it has to be called in addition to
// RegisterFlowComponents; registering the types alone leaves the panel links and the flow state
// provider unset.
void ConnectFlow() {
  FillPanelLinks();
  // Until a battle's GUIManager has set Instance, the provider answers with an empty string, so
  // connecting this early is fine.
  ShowFlowStateToProbes();
}

}  // namespace game
