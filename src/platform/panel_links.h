// PanelLinks: what the ad panels ask of the controllers around them (the level flow, the
// booster bar, the missions, the revive, the start menu). Each controller fills its entry
// when it starts; an entry left empty is logged as an error when a panel needs it, so a
// scene that forgets a controller is named instead of silently granting half a reward.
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

  // Calls the link, or logs that `who` found nothing to call.
  static void Run(const std::function<void()>& link, const char* who, const char* what);

  // Back to a fresh process (tests).
  static void Reset() {
    unPause = useSkill = hideBoosters = doubleCoin = revive = nullptr;
    firstRun = nullptr;
    shareLink = nullptr;
  }
};

}  // namespace game
