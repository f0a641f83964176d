/*
 * Moves the cached coin and star totals to and from the preferences, and does the bounded addition
 * for balances.
 */
#include "game/state/coin_manager.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/player_prefs.h"
#include "game/state/pref_keys.h"

namespace game {

using engine::PlayerPrefs;

int CoinManager::SaturatingAdd(int value, long long delta) {
  // Clamping delta first keeps the 64-bit sum from overflowing; 100 with delta -250 sums to -150
  // and returns 0.
  const long long sum = static_cast<long long>(value) + std::clamp<long long>(delta, INT_MIN, INT_MAX);
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

void CoinManager::GetCoin() { coin = SaturatingAdd(PlayerPrefs::GetInt(keys::Coin), 0); }

void CoinManager::UpCoin() {
  PlayerPrefs::SetInt(keys::Coin, coin);
  PlayerPrefs::Save();
}

void CoinManager::GetToltalStar() { totalStar = PlayerPrefs::GetInt(keys::TotalStar); }

void CoinManager::UpTotalStar() {
  PlayerPrefs::SetInt(keys::TotalStar, totalStar);
  PlayerPrefs::Save();
}

}  // namespace game
