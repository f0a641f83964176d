/*
 * Copies coins and stars between static fields and PlayerPrefs; a Get call overwrites its field,
 * so a change not yet stored is lost.
 */
#include "economy/coin_manager.h"

#include "economy/pref_keys.h"
#include "engine/prefs/player_prefs.h"

namespace game {

using engine::PlayerPrefs;

void CoinManager::GetCoin() { coin = PlayerPrefs::GetInt(keys::Coin); }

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
