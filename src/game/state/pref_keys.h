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
// The options beyond the on/off switches: volumes 0..1 (floats; missing: 1), the music track
// (0 shuffle, 1..n one track), full screen (1 on).
inline constexpr const char* MusicVolume = "MUSIC_VOLUME";
inline constexpr const char* SoundVolume = "SOUND_VOLUME";
inline constexpr const char* MusicTrack = "MUSIC_TRACK";
inline constexpr const char* FullScreen = "FULLSCREEN";
// The keys and pad buttons of each action (engine/input/key_bindings.h's text; missing: defaults).
inline constexpr const char* KeyBindings = "KEY_BINDINGS";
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
// The wardrobe: owned colour sets and accessories (bit masks), and the look worn
// (colour set index; accessory index + 1, 0 for none).
inline constexpr const char* LooksColours = "LOOKS_COLOURS";
inline constexpr const char* LooksAccessories = "LOOKS_ACCESSORIES";
inline constexpr const char* LookColour = "LOOK_COLOUR";
inline constexpr const char* LookAccessory = "LOOK_ACCESSORY";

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
