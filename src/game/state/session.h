// Session: the game's shared state, one struct for the whole process. Scenes come and go; the
// session keeps the flags and counters that outlive them. Defaults are the member initialisers,
// so a fresh session is `Session{}` and a reset is an assignment.
#pragma once

namespace game {

// What kind of battle the loaded scene plays; set by the battle's flow when it wakes.
enum class BattleMode {
  None,            // no battle loaded (menus)
  Campaign,        // a level of a campaign mode
  Endless,         // "EndlessMode"
  TwoPlayer,       // "2 Player": two fighters on one device
  TwoPlayerBoxer,  // "2PlayerBoxer": the boxing arena, two on one device
};

struct Session {
  BattleMode mode = BattleMode::None;

  bool boxer() const { return mode == BattleMode::TwoPlayerBoxer; }
  bool endless() const { return mode == BattleMode::Endless; }
  bool twoPlayer() const { return mode == BattleMode::TwoPlayer || mode == BattleMode::TwoPlayerBoxer; }
};

// The process's session.
Session& session();
// Back to a fresh process's values (tests, and nothing else).
inline void ResetSession() { session() = Session{}; }

}  // namespace game
