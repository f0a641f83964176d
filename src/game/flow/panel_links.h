// PanelLinks: what the ad panels ask of the controllers around them (the level flow, the
// booster bar, the missions, the revive, the start menu). By default each reaches the
// scene's controller (GUIManager, BoosterManager, HideBT, MissionManager, Resur); a test sets
// a link to stand in for one. A scene without the controller is named in an error line
// instead of silently granting half a reward.
#pragma once

#include <functional>
#include <string>

namespace game {

struct PanelLinks {
  static inline std::function<void()> unPause;       // resume the battle (GUIManager.click_UnPause)
  static inline std::function<void()> useSkill;      // a booster was taken this battle (BoosterManager.UsedSkill)
  static inline std::function<void()> hideBoosters;  // hide the booster bar (HideBT.Hide)
  static inline std::function<void()> doubleCoin;    // pay the battle's mission coins again (MissionManager.DoubleCoin)
  static inline std::function<void()> revive;        // revive the player and resume (Resur.Resu)
  static inline std::function<bool()> firstRun;      // the menu wrote the first-run defaults this start
  static inline std::function<std::string()> shareLink;  // the game's page (StartManager.linkSharegame)

  static void UnPause(const char* who);
  static void UseSkill();
  static void HideBoosters(const char* who);
  static void DoubleCoin(const char* who);
  static void Revive(const char* who);

  // Back to a fresh process (tests).
  static void Reset() {
    unPause = useSkill = hideBoosters = doubleCoin = revive = nullptr;
    firstRun = nullptr;
    shareLink = nullptr;
  }
};

}  // namespace game
