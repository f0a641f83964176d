// ReplaysPanel: the menu's list of saved replays (the last battle first, then the named ones,
// newest first), six a page. A row shows the name, the level and the battle's length, and plays
// its replay in a fresh game window (Space pauses, Left slows, Right doubles, Return is normal
// speed, Escape stops and comes back here); a replay another build made, or a damaged one, is
// listed greyed with the reason and cannot be started. A saved row (not the last battle, which
// the game rewrites itself) has a DELETE that asks "Delete?" YES / NO on the row; NO and the
// back key keep the file, a delete that fails says NOT DELETED on the row.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/automation/replay.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class ReplaysPanel : public engine::Component {
 public:
  static constexpr int kRows = 6;
  engine::Handle<engine::GameObject> titlePanel;  // shown again on the way back

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void open();
  void close();
  void play0() { Play(0); }
  void play1() { Play(1); }
  void play2() { Play(2); }
  void play3() { Play(3); }
  void play4() { Play(4); }
  void play5() { Play(5); }
  void previousPage();
  void nextPage();

  // "LAST BATTLE" for the last battle, else the file's name without its folder and extension.
  static std::string DisplayName(const std::string& path);
  // The game's own last-battle file (<data>/replays/last.rbr).
  static bool IsLastBattle(const std::string& path);
  // A row's right-hand caption: "Classic 3 · 1:05" (the level, the battle's length).
  static std::string Details(const std::string& scene, double seconds);
  // "Boxers" for "2PlayerBoxer", "Blade Arena 3" for "Blades_3": the names players see.
  static std::string ArenaName(const std::string& scene);

 private:
  void Refresh();
  void Play(int row);
  void AskDelete(int row);
  void Delete(int row);
  void KeepReplay(int row);
  void Focus(int row, const char* button);
  int Pages() const;
  struct Summary {
    bool read = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    std::optional<engine::ReplaySummary> replay;  // none: why says what is wrong
    std::string why;
  };
  const Summary& Read(const std::string& path);
  std::unordered_map<std::string, Summary> read_;
  std::vector<std::string> paths_;
  int page_ = 0;
  int asking_ = -1;         // the row showing "Delete?", or none
  std::string notDeleted_;  // the file a delete failed on: its row says so
  bool bound_ = false;
  bool started_ = false;
  bool colorsKept_ = false;
  engine::Color rowColors_[kRows];  // the rows' own colours (a refused one is drawn plain)
};

}  // namespace game
