// CoinManager: cached coin balance and star total (session().wallet), mirrors of "COIN" and
// "TOTALSTAR". Callers change `coin` or `totalStar` (through SaturatingAdd, so a balance never
// wraps), then call UpCoin / UpTotalStar to store and save.
#pragma once

namespace game {

struct CoinManager {
  int coin = 0;
  int totalStar = 0;

  // value + delta held within 0..INT_MAX: a balance at the top stays there, one that would go
  // below zero stops at zero. Every writer of coins and counters adds through it.
  static int SaturatingAdd(int value, long long delta);

  // coin = SaturatingAdd(coin, delta): winnings, rewards and prices all go through it.
  void Add(long long delta) { coin = SaturatingAdd(coin, delta); }
  void GetCoin();        // coin = stored "COIN" (a negative one, never written by us, reads as 0)
  void UpCoin();         // stores coin under "COIN" and saves
  void GetToltalStar();  // totalStar = stored "TOTALSTAR"
  void UpTotalStar();    // stores totalStar under "TOTALSTAR" and saves
};

// Booster kinds by index.
enum class BoosterKind { Health = 0, Strength = 1, Kill = 2 };

}  // namespace game
