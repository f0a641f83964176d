// What the dev floor brings to a program: its component types, its launch steps, the fields it
// adds to the run report and the timeline, and the invariants a soak run checks. main() and the
// game's test binaries add them, in the order main() states.
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_value.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

struct GameLaunch;

void RegisterDevComponents(engine::ComponentRegistry& registry);

// Launch steps, run before the first scene loads.
void InstallAutoplayBot(const GameLaunch& launch);  // --autoplay (autoplay_bot.cpp)
void PrepareBattleRun(const GameLaunch& launch);    // --scene Classic_3, the autoplay flow (battle_run.cpp)

// A value read at each report or timeline line.
struct NamedReading {
  const char* name;
  engine::DataValue (*read)();
};
// A check of the game's state: "" while it holds, else what is wrong.
struct NamedCheck {
  const char* name;
  std::string (*check)();
};

// "result", "kills", "coins", "stars", "mode", "level", "autoplay_battles", "damage", "weapons", "net".
std::vector<NamedReading> ReportFields();
// "fighters".
std::vector<NamedReading> TimelineFields();
// Balance and boosters never negative, a battle never won and lost, level states, fighters and
// bodies near the arena (soak_invariants.cpp).
std::vector<NamedCheck> SoakInvariants();

// Pieces of the lists above, each beside the code it reads.
void AddBattleReportFields(std::vector<NamedReading>& fields);  // battle_run.cpp
engine::DataValue TimelineFighters();                           // timeline_fighters.cpp

}  // namespace game
