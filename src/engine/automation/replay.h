// Replays: a run kept as what the platform delivered each frame (real frame time, keys, the
// keyboard and gamepad axes, pointer events, and the automation's clicks, axes and scene loads),
// so the same build plays it again to the same end, bit for bit.
//
// The file is text, one record a line; only changes are written and frames without any are
// counted ("= N"). The program names its files' first word, fields of its own and the marked
// section (ReplayFormat):
//   MAGIC 2                      format and version
//   build 0123456789abcdef       identity of the executable that made it
//   seed N / scene NAME
//   FIELD VALUE                  the program's own fields, in the order it gave them
//   pref i|f|s KEY VALUE         the preferences as the run found them
//   SECTION N SCENE              optional: the section shown (in SCENE) starts after frame N-1;
//                                a playback runs the frames before it unseen, fast
//   frames
//   t BITS  a SLOT BITS  k HELD DOWN UP  p XBITS YBITS FLAGS     changed state (sticky)
//   e ID d|m|u XBITS YBITS  c PATH  C TEXT  s SCENE  x AXIS BITS  T TYPED   this frame only
//   h HASH                        the world's pose hash after this frame (a checkpoint)
//   .                             end of a frame;  = N   N frames with nothing new
//   end FRAMES EXIT
//   check FNV64                   of every byte before this line
// Floats are their IEEE bits in hexadecimal; strings are percent-escaped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

// What a program's replays hold beyond the codec's own lines.
struct ReplayFormat {
  // A header line of the program's own, "NAME VALUE": one value of text.
  struct Field {
    std::string name;
    std::string unreadable;  // the refusal when its value cannot be read
  };
  std::string magic;          // the file's first word
  std::vector<Field> fields;  // read in any order; a line of another name is refused
  // The tag of the marked section's line; it names the section in refusals too ("bad TAG
  // line", "its TAG starts at frame N of M"). Empty: the files have none.
  std::string section;
};

struct ReplayHeader {
  static constexpr int kFormatVersion = 2;
  std::string build;
  uint64_t seed = 0;
  std::string scene;  // empty: build index 0
  // The format's fields, written in this order; one the file lacks is absent.
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<std::pair<std::string, PlayerPrefs::Value>> prefs;
  int sectionStart = 0;      // frames run before the section the replay shows
  std::string sectionScene;  // its scene; empty: the one the run starts in
  const std::string& shownScene() const { return sectionScene.empty() ? scene : sectionScene; }
  // The field's value, or nullptr when the header has none of that name.
  const std::string* Field(const std::string& name) const;
  void SetField(const std::string& name, std::string value);
};

// Automation that acts without going through the platform, and the text typed: replayed as it happened.
struct ReplayAction {
  enum class Kind : uint8_t { Click, Scene, Axis, ClickText, Type };
  Kind kind = Kind::Click;
  std::string target;
  float value = 0;
};

// The axes the keyboard and gamepads feed (sources "keyboard", "gamepad").
inline constexpr std::array<const char*, 4> kReplayAxes = {"Horizontal", "Vertical", "Horizontal2", "Vertical2"};
inline constexpr std::array<const char*, 2> kReplaySources = {"keyboard", "gamepad"};
inline constexpr size_t kReplayAxisSlots = kReplayAxes.size() * kReplaySources.size();

struct ReplayFrame {
  float realSeconds = 0;
  Input::KeyBits keys;
  Input::PointerState pointer;
  std::array<float, kReplayAxisSlots> axes{};
  uint32_t firstEvent = 0, eventCount = 0;    // into ReplayPlayer's events
  uint32_t firstAction = 0, actionCount = 0;  // into ReplayPlayer's actions
  std::optional<uint64_t> hash;
  int repeat = 1;  // played this many times in a row ("= N" keeps a run of quiet frames as one)
};

// Frames between two world checkpoints.
inline constexpr int kReplayCheckpointFrames = 60;
// A replay file beyond this is refused unread (an hour of ordinary play is about 1 MB).
inline constexpr size_t kMaxReplayBytes = 32u << 20;
// A count of frames beyond this (a day of play) is damage, not play.
inline constexpr int kMaxReplayFrames = 60 * 60 * 60 * 24;
// Scene names and other names a file gives: at most this long, of letters, digits and
// "_-. " only (checked by hand: a regular expression recurses per letter).
inline constexpr size_t kMaxNameLength = 128;
bool IsPlainName(std::string_view name);

// What the replays list shows of a file: its header and the length of the battle it shows.
struct ReplaySummary {
  ReplayHeader header;
  double totalSeconds = 0;
  int frames = 0;
};

// Identity of the running executable: the linker's build id, or else a hash of its bytes
// (computed once).
const std::string& ReplayBuildIdentity();

// Records from the run's start (a replay plays the run again to reach its battle), so a long
// session's frames outgrow what a process should hold: past kHeldBodyBytes the finished frames
// move to an unnamed temporary file and are read back only to write a file.
class ReplayRecorder {
 public:
  static constexpr size_t kHeldBodyBytes = 256u << 10;

  ReplayRecorder() = default;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder();

  void Begin(const ReplayFormat& format, ReplayHeader header);
  bool active() const { return active_; }
  // A click, axis or scene step the automation ran this frame (before CaptureFrame).
  void AddAction(const ReplayAction& action);
  // After the platform's events and the script's steps: this frame's inputs (pointer events
  // pushed since PointerEvents::pushedCount() was pushedBeforePump).
  void CaptureFrame(float realSeconds, uint64_t pushedBeforePump);
  // After the world ran the frame; adds a checkpoint every kReplayCheckpointFrames.
  void EndFrame(uint64_t poseHash);
  int frames() const { return frames_; }
  // The whole file so far, closed with the exit reason; sectionStart: the first frame shown.
  // toCut: only the frames up to MarkCut's mark, if one is set. Empty (with an error logged)
  // when frames moved to the temporary file cannot be read back: never a file missing frames.
  std::string Text(const std::string& exit, int sectionStart = 0, const std::string& sectionScene = "",
                   bool toCut = false) const;
  // The file ends after the frames recorded so far (the ones after them are still recorded,
  // for a later mark); ClearCut keeps them all again.
  void MarkCut() { cut_ = Cut{frames_, spilled_ + body_.size(), repeats_}; }
  void ClearCut() { cut_.reset(); }
  // Frame bytes held in memory, and moved to the temporary file.
  size_t heldBytes() const { return body_.size(); }
  size_t spilledBytes() const { return spilled_; }
  // Tests: a smaller bound than kHeldBodyBytes, to spill after a few frames.
  void SetHeldBodyBytes(size_t bytes) { heldLimit_ = bytes; }

 private:
  void Line(const char* format, ...);
  void Spill();
  bool active_ = false;
  int spill_ = -1;            // the temporary file's descriptor, opened at the first spill
  size_t spilled_ = 0;        // body bytes in it, the body's first ones
  bool spillFailed_ = false;  // told once; the body stays in memory from then on
  size_t heldLimit_ = kHeldBodyBytes;
  std::string section_;              // the format's section tag
  std::string head_, body_, frame_;  // frame_: this frame's lines until it ends
  int frames_ = 0, repeats_ = 0;
  struct Cut {
    int frames;
    size_t body;
    int repeats;
  };
  std::optional<Cut> cut_;
  ReplayFrame last_;
  bool first_ = true;
};

class ReplayPlayer {
 public:
  // Reads and checks a replay file; nothing with *why (one line naming the problem) when it
  // is damaged, not of `format` or of another format version, or made by another build than
  // `build`.
  static std::optional<ReplayPlayer> Load(const std::string& path, const ReplayFormat& format, const std::string& build,
                                          std::string* why);
  static std::optional<ReplayPlayer> Parse(const std::string& text, const std::string& name, const ReplayFormat& format,
                                           const std::string& build, std::string* why);
  // The same checks as Load (the whole file, its checksum included), keeping no frames: what
  // the replays list reads of a row.
  static std::optional<ReplaySummary> Summarize(const std::string& path, const ReplayFormat& format,
                                                const std::string& build, std::string* why);

  const ReplayHeader& header() const { return header_; }
  const std::string& exit() const { return exit_; }
  int frameCount() const { return frameCount_; }
  // Recorded frames held: runs of quiet frames are one each.
  size_t framesHeld() const { return frames_.size(); }
  int nextFrame() const { return next_; }
  bool done() const { return next_ >= frameCount(); }
  // Sets the live input aside and delivers the next recorded frame's; returns its real seconds.
  float ApplyNext(uint64_t pushedBeforePump);
  // After the world ran that frame: compares the checkpoint, if it has one.
  void EndFrame(uint64_t poseHash);
  // The first checkpoint frame (0-based) whose world differs from the recording.
  std::optional<int> divergedAt() const { return divergedAt_; }
  int checkpointsMatched() const { return matched_; }
  // The frames before it are run unseen (they lead up to the section the replay shows).
  int sectionStart() const { return header_.sectionStart; }
  // Real seconds of the section's frames delivered so far, and of all of them.
  double playedSeconds() const { return played_; }
  double totalSeconds() const { return total_; }

 private:
  // Reads text into p (frames kept only when keepFrames); false with *why.
  static bool ParseInto(ReplayPlayer& p, const std::string& text, const std::string& name, const ReplayFormat& format,
                        const std::string& build, bool keepFrames, std::string* why);
  const ReplayFrame& Current() const { return frames_[run_]; }
  ReplayHeader header_;
  std::vector<ReplayFrame> frames_;
  int frameCount_ = 0;
  size_t run_ = 0;  // frames_[run_] holds frame next_; within_ of its repeats are played
  int within_ = 0;
  std::vector<PointerEvent> events_;
  std::vector<ReplayAction> actions_;
  std::string exit_;
  int next_ = 0, matched_ = 0;
  double played_ = 0, total_ = 0;
  std::optional<int> divergedAt_;
  std::optional<int64_t> primary_;  // the recorded run's primary pointer
};

}  // namespace engine
