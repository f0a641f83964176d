/*
 * Keeps the list of saved replay files and passes on the request to play one. The panel lists and
 * deletes files through here and leaves a path with RequestPlay; TakePlayRequest hands that path
 * over once. The request is the one piece of state that changes, and it lives for the whole
 * process.
 */
#include "game/flow/replay_host.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/data_folder.h"

namespace game {

namespace fs = std::filesystem;

namespace {

std::optional<std::string>& PlayRequest() {
  static std::optional<std::string> request;
  return request;
}

}  // namespace

const engine::ReplayFormat& SavedReplays::Format() {
  static const engine::ReplayFormat format{
      "ragbrawl-replay",
      {{"autoplay", "bad autoplay flag"}, {"ads", "bad ads mode"}, {"versus-cpu", "bad versus-cpu level"}},
      "battle"};
  return format;
}

void SavedReplays::RequestPlay(const std::string& path) { PlayRequest() = path; }

std::optional<std::string> SavedReplays::TakePlayRequest() {
  std::optional<std::string> r;
  // The swap empties the stored request, so a second call gets nothing. A request made before the
  // last one was taken replaces it.
  r.swap(PlayRequest());
  return r;
}

std::vector<std::string> SavedReplays::List() {
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(fs::path(engine::DataFolder()) / kFolder, ec)) {
    std::error_code ignored;
    if (e.path().extension() == kExtension && e.is_regular_file(ignored))
      found.emplace_back(e.last_write_time(ignored), e.path().string());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

bool SavedReplays::Delete(const std::string& path, std::string* why) {
  // Normalising both paths first stops ".." from reaching outside: replays/../x.rbr becomes x.rbr,
  // whose parent is no longer the replays folder. symlink_status looks at the link itself, so a
  // link named like a replay is refused too.
  const fs::path file = fs::path(path).lexically_normal();
  const fs::path dir = (fs::path(engine::DataFolder()) / kFolder).lexically_normal();
  std::error_code ec;
  if (file.parent_path() != dir || file.extension() != kExtension || file.stem() == kLastName ||
      !fs::is_regular_file(fs::symlink_status(file, ec))) {
    if (why) *why = "not a saved replay of " + dir.string() + ": " + path;
    return false;
  }
  if (fs::remove(file, ec)) return true;
  // remove returns false without an error when the file does not exist, hence the second wording.
  if (why) *why = "cannot delete the replay " + file.string() + ": " + (ec ? ec.message() : "it is gone");
  return false;
}

}  // namespace game
