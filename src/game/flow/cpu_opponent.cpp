/*
 * Puts the second fighter of a duel under computer control and lets the menu choose how strong it
 * is. The two halves meet in session().duel: the menu writes cpu before an arena loads, and
 * CpuOpponent::Awake reads it there to pick a steering. Returning to the menu resets the choice to
 * two people, while bestOf is kept.
 */
#include "game/flow/cpu_opponent.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/movement_script.h"
#include "game/fight/player_movement.h"
#include "game/flow/duel_rounds.h"
#include "game/flow/game_launch.h"
#include "game/flow/menu_button.h"
#include "game/flow/start_manager.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(CpuOpponent, ENGINE_FIELD(CpuOpponent, fighter), ENGINE_FIELD(CpuOpponent, humanOnly),
                 ENGINE_FIELD(CpuOpponent, label), ENGINE_FIELD(CpuOpponent, normalRange),
                 ENGINE_FIELD(CpuOpponent, hardRange), ENGINE_FIELD(CpuOpponent, hardSpeed),
                 ENGINE_FIELD(CpuOpponent, hardPower));
ENGINE_COMPONENT(VersusCpuMenu, ENGINE_FIELD(VersusCpuMenu, start), ENGINE_FIELD(VersusCpuMenu, panel),
                 ENGINE_FIELD(VersusCpuMenu, under), ENGINE_FIELD(VersusCpuMenu, bestOfTexts));

// The menu buttons' calls into VersusCpuMenu (MenuButton).
void DeclareVersusCpuMenuCalls() {
  MenuButton::RegisterAll<VersusCpuMenu>(
      "VersusCpuMenu",
      {MENU_CALL(VersusCpuMenu, open), MENU_CALL(VersusCpuMenu, close), MENU_CALL(VersusCpuMenu, sticksEasy),
       MENU_CALL(VersusCpuMenu, sticksNormal), MENU_CALL(VersusCpuMenu, sticksHard),
       MENU_CALL(VersusCpuMenu, boxersEasy), MENU_CALL(VersusCpuMenu, boxersNormal),
       MENU_CALL(VersusCpuMenu, boxersHard), MENU_CALL(VersusCpuMenu, cycleBestOf)});
}

// Any other text leaves the session's choice as it was.
void PrepareVersusCpu(const GameLaunch& launch) {
  if (launch.versusCpu == "easy") session().duel.cpu = DuelCpu::Easy;
  else if (launch.versusCpu == "normal") session().duel.cpu = DuelCpu::Normal;
  else if (launch.versusCpu == "hard") session().duel.cpu = DuelCpu::Hard;
}

const char* CpuOpponent::Name(DuelCpu cpu) {
  switch (cpu) {
    case DuelCpu::Easy: return "EASY";
    case DuelCpu::Normal: return "NORMAL";
    case DuelCpu::Hard: return "HARD";
    default: return "";
  }
}

const char* CpuOpponent::Key(DuelCpu cpu) {
  switch (cpu) {
    case DuelCpu::Easy: return "easy";
    case DuelCpu::Normal: return "normal";
    case DuelCpu::Hard: return "hard";
    default: return "";
  }
}

void CpuOpponent::Awake() {
  // Cleared ahead of the early returns, so a duel of two people starts without the last winner as
  // well.
  session().duel.winner = 0;
  const DuelCpu cpu = session().duel.cpu;
  if (cpu == DuelCpu::None) return;
  GameObject* f = fighter.get();
  MovementScript* movement = f ? f->GetComponent<MovementScript>() : nullptr;
  if (!movement) {
    Debug::LogError("VS CPU: the arena names no second fighter with a MovementScript; two people play");
    return;
  }
  if (cpu == DuelCpu::Easy && !easySteering) {
    Debug::LogError("VS CPU: no newcomer bot to play EASY; two people play");
    return;
  }
  // Reached only after both checks, so a failed setup leaves the person's movement working. From
  // here on it must not compete with the steering set below.
  if (auto* person = f->GetComponent<PlayerNumberTwoMovement>()) person->SetEnabled(false);
  if (cpu == DuelCpu::Easy) {
    // The enemy AI stays off this fighter: the newcomer alone steers it.
    movement->SetSteering(easySteering(*f));
  } else {
    auto* ai = f->AddComponent<EnemyMovement>();
    ai->movement = movement;
    ai->rangeAttack = cpu == DuelCpu::Hard ? hardRange : normalRange;
    if (cpu == DuelCpu::Hard) {
      // Scales the fighter's own values, so HARD stays relative to what the arena sets: a move
      // speed of 4 at the default 1.25 becomes 5.
      movement->moveSpeed *= hardSpeed;
      movement->power *= hardPower;
    }
    movement->SetSteering(ai);
  }
  // Runs only once a computer steering is in place, so a failed setup leaves the person's controls
  // visible.
  for (auto& h : humanOnly)
    if (h) h->SetActive(false);
  if (label) label->text = std::string("CPU ") + Name(cpu);
  Debug::Log(std::string("VS CPU: the second fighter is the computer's (") + Name(cpu) + ")");
}

// The menu is where every duel is chosen: back here, the next duel is two people's again
// unless VS CPU picks otherwise.
void VersusCpuMenu::Awake() {
  session().duel.cpu = DuelCpu::None;
  session().duel.nextRound = false;
  ShowBestOf();
}

void VersusCpuMenu::cycleBestOf() {
  int& n = session().duel.bestOf;
  // 1 goes to 3, 3 to 5, and 5 or more back to 1. The step starts from ValidBestOf's number, the
  // same one the caption shows.
  n = n >= 5 ? 1 : DuelRounds::ValidBestOf(n) + 2;
  ShowBestOf();
}

void VersusCpuMenu::ShowBestOf() {
  const std::string caption = "BEST OF " + std::to_string(DuelRounds::ValidBestOf(session().duel.bestOf));
  for (auto& t : bestOfTexts)
    if (t) t->text = caption;
}

void VersusCpuMenu::Start() {
  // Awake with the scene like every menu panel, then out of sight until opened.
  if (!started_ && panel) panel->SetActive(false);
  started_ = true;
}

void VersusCpuMenu::Update() {
  if (!Input::BackPressed()) return;
  Input::UseBackPress();
  close();
}

void VersusCpuMenu::open() {
  // Set here too because open() can come before Start(), which would then hide the panel just
  // shown.
  started_ = true;
  if (under) under->SetActive(false);
  if (panel) panel->SetActive(true);
}

void VersusCpuMenu::close() {
  if (panel) panel->SetActive(false);
  if (under) under->SetActive(true);
}

void VersusCpuMenu::Play(bool boxers, DuelCpu cpu) {
  StartManager* s = start.get();
  // Without a manager nothing can be loaded, so the session keeps its choice and the panel stays
  // up.
  if (!s) return;
  // Has to precede the click calls: the arena they load reads it in Awake.
  session().duel.cpu = cpu;
  if (panel) panel->SetActive(false);
  if (boxers) s->click_2PlayerBoxer();
  else s->click_2Player();
}

}  // namespace game
