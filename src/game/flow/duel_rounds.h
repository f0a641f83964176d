// DuelRounds: two-player and VS CPU duels played as a match of 1, 3 or 5 rounds (chosen before the
// duel). Each round is the arena played once; a round's winner scores, the arena loads again for
// the next round until one player has won the majority, and only then does the end panel show the
// match's winner. The round score stands on the HUD.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace game {

class DuelRounds : public engine::Component {
 public:
  static inline engine::Handle<DuelRounds> Instance;
  engine::Handle<engine::Text> txtScore;  // scene: the round score on the HUD
  float betweenSeconds = 2.5f;            // scene: real seconds a round's result shows

  // A fresh match (not its next round) starts at 0 - 0.
  void Awake() override;
  void OnDestroy() override;
  // A round ended with this player's win (1 or 2): true when the match goes on (the next round
  // loads), false when the match is over (or is a single round).
  bool RoundOver(int winner);
  static int RoundsToWin(int bestOf) { return bestOf / 2 + 1; }
  // 1, 3 or 5; anything else reads 1.
  static int ValidBestOf(int n) { return n == 3 || n == 5 ? n : 1; }

 private:
  void ShowScore(const std::string& head);
  engine::Coroutine NextRound();
};

}  // namespace game
