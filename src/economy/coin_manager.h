// CoinManager: cached coin balance and star total, mirrors of "COIN" and "TOTALSTAR".
// Callers change `coin` or `totalStar`, then call UpCoin / UpTotalStar to store and save.
#pragma once

namespace game {

struct CoinManager {
  static inline int coin = 0;
  static inline int totalStar = 0;

  static void GetCoin();        // coin = stored "COIN"
  static void UpCoin();         // stores coin under "COIN" and saves
  static void GetToltalStar();  // totalStar = stored "TOTALSTAR"
  static void UpTotalStar();    // stores totalStar under "TOTALSTAR" and saves
};

// Booster kinds by index.
enum class BoosterKind { Health = 0, Strength = 1, Kill = 2 };

}  // namespace game
