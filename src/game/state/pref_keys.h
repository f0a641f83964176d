// Every preference key of the game, and the composed level, mode and mission keys.
#pragma once

#include <string>

namespace game::keys {

inline constexpr const char* FirstTimePlayGame = "FirstTimePlayGame";
inline constexpr const char* ToLevel = "ToLevel";
inline constexpr const char* Coin = "COIN";
inline constexpr const char* TotalStar = "TOTALSTAR";
inline constexpr const char* BestKill = "BESTKILL";
inline constexpr const char* BoosterHealth = "BOOSTER_HEALTH";
inline constexpr const char* BoosterStrength = "BOOSTER_STRENGH";
inline constexpr const char* BoosterKill = "BOOSTER_KILL";
inline constexpr const char* Music = "MUSIC";
inline constexpr const char* Sound = "SOUND";
inline constexpr const char* Vibration = "VIBRATION";
inline constexpr const char* HealthBars = "HEALTHBARS";  // 1: bars over the fighters (on when unset)
inline constexpr const char* GameSpeed = "GAMESPEED";    // float
inline constexpr const char* JoyLeft = "JOY_LEFT";
inline constexpr const char* NeverShowAgain = "NEVERSHOWAGAIN";
inline constexpr const char* ModeContinue = "MODE_CONTINUE";  // string
inline constexpr const char* LevelContinue = "LEVEL_CONTINUE";
inline constexpr const char* DayLate = "DAYLATE";
inline constexpr const char* MonthLate = "MONTHLATE";
inline constexpr const char* DayCount = "DAYCOUNT";
inline constexpr const char* WatchAdNum = "WATCHADNUM";
inline constexpr const char* WatchVideo = "WATCHVIDEO";
inline constexpr const char* CountVideo = "COUNTVIDEO";
// The year of the last new day of the daily reward (missing in files of older builds).
inline constexpr const char* YearLate = "YEARLATE";

// "Classic" + 1 -> "Classic1": the level's state (0 locked, 4 unlocked, 1-3 stars).
inline std::string LevelKey(const std::string& modeKey, int level) { return modeKey + std::to_string(level); }
// "Classic" -> "Classicunlocked": 1 when the mode is open.
inline std::string ModeUnlockedKey(const std::string& modeKey) { return modeKey + "unlocked"; }
// "Classic", 1, 'A' -> "Classic1MissionA": 1 once the mission was completed.
inline std::string MissionKey(const std::string& modeKey, int level, char mission) {
  return modeKey + std::to_string(level) + "Mission" + mission;
}

// A level state counts toward star sums only when it is 1..3 (4 means unlocked, not won).
inline int StarsOfLevelState(int state) { return state >= 1 && state <= 3 ? state : 0; }

}  // namespace game::keys
