// GameLaunch: what the game takes from the command line, handed to each launch step once the
// engine is up and before the first scene loads. The app fills it from its own options.
#pragma once

#include <string>

namespace game {

struct GameLaunch {
  std::string scene;  // the first scene; a level's name ("Classic_3") starts that level
  bool headless = false;
  bool autoplay = false;                    // the player's fighter is steered by a bot
  bool autoplayLoop = false;                // the bot plays on after each battle
  std::string autoplayProfile = "skilled";  // the bot's way of playing: "skilled" or "newcomer"
  // Online play (--host, --join): the bot steers this side's fighter and nothing else of the
  // battle is automated (the other side could not see it); the joiner's is player two's.
  bool online = false;
  bool playerTwo = false;
  // How the desktop host answers adverts: "simulated", "ready", "unready", "fail" or "off".
  std::string ads = "simulated";
  std::string versusCpu;  // "", "easy", "normal" or "hard": who steers a duel's second fighter
};

// The flow floor's launch steps.
void InstallAdHost(const GameLaunch& launch);          // --ads (desktop_publisher_host.cpp)
void PrepareLevelOfScene(const GameLaunch& launch);    // --scene Classic_3 (mode_catalogue.cpp)
void BuildMenuServices(const GameLaunch& launch);      // what the menu leaves a battle (mode_catalogue.cpp)
void InstallReplayControls(const GameLaunch& launch);  // a window playback's bar (replay_controls.cpp)
void PrepareVersusCpu(const GameLaunch& launch);       // --versus-cpu (cpu_opponent.cpp)

}  // namespace game
