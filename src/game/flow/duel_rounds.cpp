/*
 * Keeps a duel's score in the session, so that it outlives the arena's reload between rounds.
 * RoundOver scores the winner and, while the match goes on, raises nextRound and starts a
 * coroutine that presses restart. Awake then reads that flag to tell a next round from a fresh
 * match.
 */
#include "game/flow/duel_rounds.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/flow/gui_manager.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(DuelRounds, ENGINE_FIELD(DuelRounds, txtScore), ENGINE_FIELD(DuelRounds, betweenSeconds));

void DuelRounds::Awake() {
  Instance = this;
  Duel& d = session().duel;
  d.bestOf = ValidBestOf(d.bestOf);
  if (!d.nextRound) d.score = {0, 0};
  // Spent at once: a later restart that RoundOver did not ask for finds the flag down and starts
  // at 0 - 0.
  d.nextRound = false;
  ShowScore("ROUND " + std::to_string(d.score[0] + d.score[1] + 1));
}

void DuelRounds::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void DuelRounds::ShowScore(const std::string& head) {
  const Duel& d = session().duel;
  if (!txtScore) return;
  txtScore->gameObject()->SetActive(d.bestOf > 1);
  txtScore->text = head + "  \u00b7  BEST OF " + std::to_string(d.bestOf) + "  \u00b7  P1  " +
                   std::to_string(d.score[0]) + " - " + std::to_string(d.score[1]) + "  P2";
}

bool DuelRounds::RoundOver(int winner) {
  Duel& d = session().duel;
  if (d.bestOf <= 1 || (winner != 1 && winner != 2)) return false;
  const int won = ++d.score[winner - 1];
  // Best of 3 needs 3 / 2 + 1 = 2 wins, so a score of 2 - 1 ends the match.
  const bool over = won >= RoundsToWin(d.bestOf);
  Debug::Log("duel: round won by player " + std::to_string(winner) + ", " + std::to_string(d.score[0]) + " - " +
             std::to_string(d.score[1]) + (over ? ", the match is over" : ""));
  ShowScore(over ? "PLAYER " + std::to_string(winner) + " WINS THE MATCH"
                 : "PLAYER " + std::to_string(winner) + " TAKES THE ROUND");
  if (over) return false;
  d.nextRound = true;
  StartCoroutine(NextRound());
  return true;
}

Coroutine DuelRounds::NextRound() {
  co_await WaitForSecondsRealtime{betweenSeconds};
  if (GUIManager* gm = GUIManager::Instance) gm->click_Restart();
}

}  // namespace game
