// Session: the game's shared state, one struct for the whole process. Scenes come and go; the
// session keeps the flags and counters that outlive them. Defaults are the member initialisers,
// so a fresh session is `Session{}` and a reset is an assignment.
#pragma once

#include <array>

#include "game/state/bad_logic.h"
#include "game/state/coin_manager.h"
#include "game/state/damage_tally.h"
#include "game/state/ram_mode.h"
#include "game/state/sta.h"
#include "game/state/weapon_tally.h"

namespace game {

// What kind of battle the loaded scene plays; set by the battle's flow when it wakes.
enum class BattleMode {
  None,            // no battle loaded (menus)
  Campaign,        // a level of a campaign mode
  Endless,         // "EndlessMode"
  TwoPlayer,       // "2 Player": two fighters on one device
  TwoPlayerBoxer,  // "2PlayerBoxer": the boxing arena, two on one device
};

// Who steers the second fighter of a two-player duel, and how the last duel ended.
enum class DuelCpu { None, Easy, Normal, Hard };
struct Duel {
  DuelCpu cpu = DuelCpu::None;  // None: a second person
  int winner = 0;               // the last round's winner, 1 or 2; 0 while none has won
  int bestOf = 1;               // rounds of a match: 1, 3 or 5
  std::array<int, 2> score{};   // rounds won by player 1 and player 2 in this match
  bool nextRound = false;       // the arena is loading for the match's next round
};

struct Session {
  // GUIManager writes it when it wakes and puts None back when it goes.
  BattleMode mode = BattleMode::None;

  BadLogic battle;      // battle flags and tuning values
  Sta ui;               // interface and advert flags
  RAMMode campaign;     // the current mode and level, the mode catalogue
  CoinManager wallet;   // coin and star caches
  WeaponTally weapons;  // the run report's weapon counters
  DamageTally damage;   // the run report's damage by fighter
  Duel duel;            // the two-player duel's opponent and result

  bool usedSkill = false;           // BoosterManager.UsedSkill: a booster was spent in this battle
  bool soundManagerExists = false;  // SoundManager.isExist: a copy already survives scene loads
  bool adManagerExists = false;     // ADManager.isExist: the facade already survives scene loads
  float syncImageTimeout = 15;      // SyncImage.timeoutSeconds: per download or local load

  bool boxer() const { return mode == BattleMode::TwoPlayerBoxer; }
  bool endless() const { return mode == BattleMode::Endless; }
  bool twoPlayer() const { return mode == BattleMode::TwoPlayer || mode == BattleMode::TwoPlayerBoxer; }
};

// The process's session. An object at namespace scope, not a function's static, so a read is a
// plain load: fighters read it every fixed step.
extern Session gSession;
inline Session& session() { return gSession; }
// Back to a fresh process's values (tests, and nothing else).
inline void ResetSession() { session() = Session{}; }

}  // namespace game
