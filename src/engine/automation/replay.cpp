/*
 * Records a run's input as lines of text and plays it back frame by frame. While recording,
 * CaptureFrame and AddAction gather a frame's lines, EndFrame moves them to the body or counts the
 * frame as a repeat, and Text joins header, body, end line and checksum. For playback the parser
 * turns that text into runs of equal frames that point into shared event and action lists;
 * ApplyNext feeds one frame to the input system, and EndFrame compares the pose hash and steps on.
 * Floats are stored as bit patterns, so no rounding creeps in.
 */
#include "engine/automation/replay.h"

#include <fcntl.h>
#include <unistd.h>

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/automation/object_click.h"
#include "engine/automation/screen_probe.h"
#include "engine/core/debug.h"
#include "engine/files/atomic_file.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

// Passing the previous result as h continues a hash, so a file read in chunks gives the same value
// as one hashed in a single call. The cast keeps bytes from 0x80 up from being sign-extended
// before the xor.
uint64_t Fnv(const char* data, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
  return h;
}

// Copies the bit pattern, which a pointer cast could not do within the aliasing rules: 1.0f gives
// 3f800000.
uint32_t Bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float FromBits(uint32_t b) {
  float f = 0;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Stricter than ==: 0 and -0 count as different, while a NaN equals another with the same bits, so
// an unchanged NaN is not recorded again each frame.
bool SameBits(float a, float b) { return Bits(a) == Bits(b); }

// The result has no space or newline, so the parser can read it as one token of a line: "GO 5%"
// becomes "GO%205%25".
std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c <= 0x20 || c == '%' || c >= 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone "%" is the empty string
}

// Undoes Escape. False when a "%" lacks two characters after it, as in "a%2", or when they are not
// hex digits; out may then hold the part decoded so far.
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  if (s == "%") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    unsigned v = 0;
    const char* start = s.data() + i + 1;
    auto [ptr, ec] = std::from_chars(start, start + 2, v, 16);
    // from_chars stops at the first character it cannot use, so without the pointer test "%4g"
    // would pass as the value 4.
    if (ec != std::errc() || ptr != start + 2) return false;
    out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

char PhaseLetter(PointerPhase p) { return p == PointerPhase::Down ? 'd' : p == PointerPhase::Move ? 'm' : 'u'; }

// ParseInto takes these bits apart again, so both must agree: a pointer that is held and went down
// this frame gives 1 + 2 = 3.
uint32_t PointerFlags(const Input::PointerState& p) {
  return (p.held ? 1u : 0u) | (p.down ? 2u : 0u) | (p.up ? 4u : 0u);
}

// The slot numbers go into the file, so ApplyNext must walk sources and axes in the same nesting:
// source outside, axis inside. realSeconds is left for the caller to fill in.
ReplayFrame CaptureInput() {
  ReplayFrame f;
  f.keys = Input::keyBits();
  f.pointer = Input::pointerState();
  size_t slot = 0;
  for (const char* source : kReplaySources)
    for (const char* axis : kReplayAxes) f.axes[slot++] = Input::GetAxisSource(axis, source);
  return f;
}

// The result points into format. Null sends the parser on to try the tag as a preference line.
const ReplayFormat::Field* FindField(const ReplayFormat& format, const std::string& tag) {
  for (const ReplayFormat::Field& field : format.fields)
    if (field.name == tag) return &field;
  return nullptr;
}

}  // namespace

namespace {

// The linker's build id of the main program (a hash of what it linked), read from its notes
// in memory: hashing the executable's bytes instead costs tens of milliseconds of the
// launch. "" when the program was linked without one.
std::string LinkedBuildId() {
#ifdef RAGBRAWL_WEB_BUILD_ID
  return RAGBRAWL_WEB_BUILD_ID;  // a page has no ELF notes: the commit it was built from
#else
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
          const char* end = at + ph.p_memsz;
          // Walks the notes one by one: a header, then a name and a description, each padded to a
          // multiple of 4 bytes. A 5-byte name takes (5 + 3) & ~3 = 8.
          while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            // A note whose description would run past the segment ends the walk before any of it
            // is read.
            if (desc + note->n_descsz > end) break;
            // The name size of 4 counts the terminating zero of "GNU".
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
              auto& hex = *static_cast<std::string*>(out);
              for (uint32_t k = 0; k < note->n_descsz; ++k) {
                char two[3];
                std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(desc[k]));
                hex += two;
              }
              return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
          }
        }
        return 1;  // the first entry is the main program: no need to look further
      },
      &id);
  return id;
#endif
}

}  // namespace

// Worked out on the first call and kept. Without a linked id it falls back to a hash of the
// executable's bytes, written as 16 hex digits.
const std::string& ReplayBuildIdentity() {
  static const std::string id = [] {
    if (std::string linked = LinkedBuildId(); !linked.empty()) return linked;
    std::ifstream in("/proc/self/exe", std::ios::binary);
    uint64_t h = 1469598103934665603ull;
    std::vector<char> chunk(1 << 16);
    while (in) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      // The last read usually comes up short and fails the stream; gcount still tells how many
      // bytes arrived, so the tail is hashed too.
      h = Fnv(chunk.data(), static_cast<size_t>(in.gcount()), h);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, h);
    return std::string(hex);
  }();
  return id;
}

// Null when the field is absent. The pointer lasts only until the fields change, since SetField
// may grow the vector.
const std::string* ReplayHeader::Field(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

// Replaces in place, so a name set through here occurs once and keeps its position; when a header
// repeats a field line, the last one wins.
void ReplayHeader::SetField(const std::string& name, std::string value) {
  for (auto& [key, old] : fields)
    if (key == name) {
      old = std::move(value);
      return;
    }
  fields.emplace_back(name, std::move(value));
}

// ---- recording ----

void ReplayRecorder::Line(const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // vsnprintf returns the length it wanted, which can exceed the buffer, so at most the 159
  // characters really written are appended. Longer text has to go into frame_ directly.
  if (n > 0) frame_.append(line, std::min(static_cast<size_t>(n), sizeof line - 1));
}

ReplayRecorder::~ReplayRecorder() {
  // The temporary file has no name, so closing its descriptor also frees its space.
  if (spill_ >= 0) ::close(spill_);
}

// Moves the body to a temporary file once it reaches heldLimit_, to bound the memory a long
// recording takes. The file is opened on first need; after one failure spilling is not tried again
// and the body simply keeps growing.
void ReplayRecorder::Spill() {
  if (spillFailed_ || body_.size() < heldLimit_) return;
  std::string problem;
  if (spill_ < 0) {
#ifdef O_TMPFILE
    // Unnamed: nothing is left behind, whatever ends the run.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (!ec) spill_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (spill_ < 0)
      problem = ec ? "no temporary folder: " + ec.message()
                   : "cannot make a temporary file in " + dir.string() + ": " + std::strerror(errno);
#else
    problem = "no unnamed temporary files here";
#endif
  }
  // pwrite may take fewer bytes than offered, so it is repeated from where it stopped. A problem
  // from opening the file skips the loop altogether.
  for (size_t done = 0; problem.empty() && done < body_.size();) {
    const ssize_t n = ::pwrite(spill_, body_.data() + done, body_.size() - done, static_cast<off_t>(spilled_ + done));
    if (n <= 0) problem = n < 0 ? std::strerror(errno) : "nothing was written";
    else done += static_cast<size_t>(n);
  }
  // spilled_ and body_ are untouched at this point, so bytes already written before a failure do
  // not count and the recording stays complete.
  if (!problem.empty()) {
    Debug::LogWarning("replay: the recording stays in memory (" + problem + ")");
    spillFailed_ = true;
    return;
  }
  spilled_ += body_.size();
  body_.clear();  // keeps its storage for the next frames
}

// Builds the whole header at once and resets the per-recording counters, so a recorder can be
// started again. The descriptor is kept for reuse.
void ReplayRecorder::Begin(const ReplayFormat& format, ReplayHeader h) {
  std::ostringstream out;
  out << format.magic << ' ' << ReplayHeader::kFormatVersion << '\n'
      << "build " << h.build << '\n'
      << "seed " << h.seed << '\n'
      << "scene " << Escape(h.scene) << '\n';
  for (const auto& [name, value] : h.fields) out << name << ' ' << Escape(value) << '\n';
  for (const auto& [key, value] : h.prefs) {
    // The letter tells the parser which type to restore. A float goes out as its bits, so 0.5 is
    // written as 3f000000 and comes back exactly.
    if (auto* i = std::get_if<int>(&value)) out << "pref i " << Escape(key) << ' ' << *i << '\n';
    else if (auto* f = std::get_if<float>(&value)) {
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08" PRIx32, Bits(*f));
      out << "pref f " << Escape(key) << ' ' << hex << '\n';
    } else out << "pref s " << Escape(key) << ' ' << Escape(std::get<std::string>(value)) << '\n';
  }
  // Must stay the last line of head_: Text finds the place for the section line by stepping back
  // over it.
  out << "frames\n";
  head_ = out.str();
  body_.clear();
  body_.reserve(1 << 20);  // about an hour of ordinary play before it grows
  frame_.clear();
  frame_.reserve(4096);
  section_ = format.section;
  frames_ = repeats_ = 0;
  spilled_ = 0;  // the temporary file is written over from its start
  cut_.reset();
  last_ = ReplayFrame{};
  // Makes the next CaptureFrame write its state out in full instead of comparing it with last_.
  first_ = true;
  active_ = true;
}

// Adds to the current frame, so it has to come before that frame's EndFrame. Typed text does not
// belong here, because a kind other than axis, click or text click gets the scene tag;
// CaptureFrame writes typed text itself.
void ReplayRecorder::AddAction(const ReplayAction& a) {
  if (!active_) return;
  if (a.kind == ReplayAction::Kind::Axis) {
    // Targets can be longer than Line's buffer, so they are appended directly and only the
    // fixed-size value goes through Line.
    frame_ += "x " + Escape(a.target);
    Line(" %08" PRIx32 "\n", Bits(a.value));
  } else {
    const char* tag = a.kind == ReplayAction::Kind::Click       ? "c "
                      : a.kind == ReplayAction::Kind::ClickText ? "C "
                                                                : "s ";
    frame_ += tag + Escape(a.target) + "\n";
  }
}

// Writes only what differs from the previous frame; the parser carries the rest forward. When
// nothing changed frame_ stays empty, which is how EndFrame recognises a repeat. pushedBeforePump
// is the event count from before the platform's pump and separates new events from older ones
// still queued.
void ReplayRecorder::CaptureFrame(float realSeconds, uint64_t pushedBeforePump) {
  if (!active_) return;
  ReplayFrame f = CaptureInput();
  f.realSeconds = realSeconds;
  if (first_ || !SameBits(f.realSeconds, last_.realSeconds)) Line("t %08" PRIx32 "\n", Bits(f.realSeconds));
  // On the first frame zero axes are left out, so the parser's initial ReplayFrame has to hold
  // zero there.
  for (size_t i = 0; i < kReplayAxisSlots; ++i)
    if (first_ ? f.axes[i] != 0 : !SameBits(f.axes[i], last_.axes[i]))
      Line("a %zu %08" PRIx32 "\n", i, Bits(f.axes[i]));
  if (first_ || !(f.keys == last_.keys))
    Line("k %" PRIx32 " %" PRIx32 " %" PRIx32 "\n", f.keys.held, f.keys.down, f.keys.up);
  const bool pointerChanged = !SameBits(f.pointer.position.x, last_.pointer.position.x) ||
                              !SameBits(f.pointer.position.y, last_.pointer.position.y) ||
                              PointerFlags(f.pointer) != PointerFlags(last_.pointer);
  if (first_ || pointerChanged)
    Line("p %08" PRIx32 " %08" PRIx32 " %" PRIx32 "\n", Bits(f.pointer.position.x), Bits(f.pointer.position.y),
         PointerFlags(f.pointer));
  // Typed text belongs to one frame and is not a lasting state, so it is written whenever present
  // rather than compared with the last frame.
  if (!Input::typedText().empty()) frame_ += "T " + Escape(Input::typedText()) + "\n";
  const auto& queued = PointerEvents::queued();
  // The queue may hold fewer events than were pushed, hence the smaller of the two counts. New
  // events sit at the end: with 5 queued and 2 fresh, indices 3 and 4 are written.
  const size_t fresh = std::min<uint64_t>(queued.size(), PointerEvents::pushedCount() - pushedBeforePump);
  for (size_t i = queued.size() - fresh; i < queued.size(); ++i) {
    const PointerEvent& e = queued[i];
    Line("e %" PRId64 " %c %08" PRIx32 " %08" PRIx32 "\n", e.id, PhaseLetter(e.phase), Bits(e.position.x),
         Bits(e.position.y));
  }
  last_ = f;
  first_ = false;
}

// Closes the frame. One with changes, then two equal ones, then another change give the first
// frame's lines, ".", "= 2", the new lines and "." again.
void ReplayRecorder::EndFrame(uint64_t poseHash) {
  if (!active_) return;
  ++frames_;
  // The checkpoint line makes frame_ non-empty, so a checkpoint frame is not folded into a run of
  // repeats.
  if (frames_ % kReplayCheckpointFrames == 0) Line("h %016" PRIx64 "\n", poseHash);
  if (frame_.empty()) {
    ++repeats_;
    return;
  }
  // The waiting repeats happened before this frame, so they must reach the body ahead of its
  // lines.
  if (repeats_ > 0) {
    char line[32];
    const int n = std::snprintf(line, sizeof line, "= %d\n", repeats_);
    body_.append(line, static_cast<size_t>(n));
    repeats_ = 0;
  }
  body_ += frame_;
  body_ += ".\n";
  frame_.clear();
  Spill();
}

// Leaves the recorder unchanged, so it can be called while recording goes on. With toCut the text
// stops at the stored cut if there is one, otherwise it covers all frames so far. Returns an empty
// string when the spilled part cannot be read back.
std::string ReplayRecorder::Text(const std::string& exit, int sectionStart, const std::string& sectionScene,
                                 bool toCut) const {
  std::string text = head_;
  if (sectionStart > 0 && !section_.empty())
    text.insert(text.size() - std::strlen("frames\n"),
                section_ + " " + std::to_string(sectionStart) + " " + Escape(sectionScene) + "\n");
  const std::optional<Cut> cut = toCut ? cut_ : std::nullopt;
  const int frames = cut ? cut->frames : frames_, repeats = cut ? cut->repeats : repeats_;
  const size_t bodyBytes = cut ? cut->body : spilled_ + body_.size();
  // The body lies partly in the temporary file and partly in memory, and a cut may fall in either.
  // With 100 bytes spilled and a cut at 120, 100 come from the file and 20 from body_; with a cut
  // at 80, all come from the file.
  const size_t fromSpill = std::min(bodyBytes, spilled_);
  const size_t at = text.size();
  text.resize(at + fromSpill);
  for (size_t done = 0; done < fromSpill;) {
    const ssize_t n = ::pread(spill_, text.data() + at + done, fromSpill - done, static_cast<off_t>(done));
    if (n <= 0) {
      Debug::LogError(std::string("replay: the recording's earlier frames cannot be read back: ") +
                      (n < 0 ? std::strerror(errno) : "the temporary file is short"));
      return {};
    }
    done += static_cast<size_t>(n);
  }
  text.append(body_, 0, bodyBytes - fromSpill);
  // Repeats still being counted are not in the body yet, so they are written here without
  // resetting the count.
  if (repeats > 0) text += "= " + std::to_string(repeats) + "\n";
  text += "end " + std::to_string(frames) + " " + Escape(exit) + "\n";
  char check[40];
  // Hashes all the text before the check line, the same range ParseInto verifies.
  std::snprintf(check, sizeof check, "check %016" PRIx64 "\n", Fnv(text.data(), text.size()));
  return text + check;
}

// ---- playback ----

bool IsPlainName(std::string_view name) {
  // An empty name passes. Characters are compared by range instead of with isalnum, so the locale
  // has no influence.
  if (name.size() > kMaxNameLength) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.' || c == ' '))
      return false;
  return true;
}

namespace {

// The whole file, if it is a regular one under the size cap: a FIFO, a device or a huge file
// is refused before a byte is read.
bool ReadReplayFile(const std::string& path, std::string& text, std::string* why) {
  std::string problem;
  switch (ReadRegularFile(path, kMaxReplayBytes, text, &problem)) {
    case ReadFileResult::Ok: return true;
    case ReadFileResult::Missing: problem = "there is no such file"; break;
    case ReadFileResult::Failed: break;
  }
  if (why) *why = "cannot read the replay " + path + ": " + problem;
  return false;
}

// A whole decimal count with its sign; one beyond 64 bits is refused, never wrapped.
bool ReadCount(std::istream& in, long long& n) {
  // Takes the token first and requires all of it to be used, so "12x" is refused instead of being
  // read as 12.
  std::string token;
  if (!(in >> token)) return false;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, n);
  return ec == std::errc() && ptr == end;
}

// "check " and exactly 16 lower-case hex digits, the file's last line.
bool ReadChecksumLine(const std::string& text, size_t at, uint64_t& value) {
  const size_t digits = at + std::strlen("check ");
  // The 17 are the 16 digits and the closing newline, so anything after the checksum line makes
  // the file unreadable.
  if (text.size() != digits + 17 || text.back() != '\n') return false;
  value = 0;
  for (size_t i = digits; i < digits + 16; ++i) {
    const char c = text[i];
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return false;
    value = value << 4 | static_cast<uint64_t>(v);
  }
  return true;
}

}  // namespace

std::optional<ReplayPlayer> ReplayPlayer::Load(const std::string& path, const ReplayFormat& format,
                                               const std::string& build, std::string* why) {
  std::string text;
  if (!ReadReplayFile(path, text, why)) return std::nullopt;
  return Parse(text, path, format, build, why);
}

// Parses the file as strictly as Load does, but keeps no frames, events or actions: enough for the
// header, the play time and the frame count.
std::optional<ReplaySummary> ReplayPlayer::Summarize(const std::string& path, const ReplayFormat& format,
                                                     const std::string& build, std::string* why) {
  std::string text;
  if (!ReadReplayFile(path, text, why)) return std::nullopt;
  ReplayPlayer p;
  if (!ParseInto(p, text, path, format, build, false, why)) return std::nullopt;
  return ReplaySummary{std::move(p.header_), p.total_, p.frameCount_};
}

std::optional<ReplayPlayer> ReplayPlayer::Parse(const std::string& text, const std::string& name,
                                                const ReplayFormat& format, const std::string& build,
                                                std::string* why) {
  ReplayPlayer p;
  if (!ParseInto(p, text, name, format, build, true, why)) return std::nullopt;
  return p;
}

// Checks the first line, then the checksum, then reads header and frames in one pass over the
// lines. On false p may be half filled, so the callers drop it. name is used for messages only.
bool ReplayPlayer::ParseInto(ReplayPlayer& p, const std::string& text, const std::string& name,
                             const ReplayFormat& format, const std::string& build, bool keepFrames, std::string* why) {
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    if (why) *why = "replay " + name + (lineNo > 0 ? ": line " + std::to_string(lineNo) : "") + ": " + what;
    return false;
  };
  // The first line decides the format before anything else is trusted.
  const size_t firstEnd = text.find('\n');
  {
    // Looking at 200 bytes at most is enough for the first line, and the min also covers text
    // without any newline, where firstEnd is npos.
    std::istringstream first(text.substr(0, std::min<size_t>(firstEnd, 200)));
    std::string magic;
    int version = -1;
    first >> magic >> version;
    if (magic.empty() || magic != format.magic) return fail("not a replay file");
    if (version != ReplayHeader::kFormatVersion)
      return fail("format version " + std::to_string(version) + ", this game reads version " +
                  std::to_string(ReplayHeader::kFormatVersion) + " only");
  }
  // The checksum covers every byte before its line: a damaged file is refused whole.
  const size_t checkAt = text.rfind("check ");
  if (checkAt == std::string::npos || (checkAt > 0 && text[checkAt - 1] != '\n'))
    return fail("damaged: it ends early (no checksum line)");
  uint64_t stored = 0;
  if (!ReadChecksumLine(text, checkAt, stored)) return fail("damaged: the checksum line is unreadable");
  if (stored != Fnv(text.data(), checkAt)) return fail("damaged: the checksum does not match its contents");

  std::istringstream in(text.substr(0, checkAt));
  std::string line;
  bool inFrames = false, ended = false;
  bool pending = false;  // this frame has events, actions or a checkpoint of its own
  ReplayFrame cur;
  uint32_t eventsStart = 0, actionsStart = 0;
  // count frames of the state read so far: one entry for the run.
  auto closeFrame = [&](int count) {
    // Only frames from the section's start on count towards the play time: with a start at 100, 90
    // frames read and a run of 20, from is 100 and to is 110, so 10 are added. Each frame counts
    // for at most a third of a second, and ApplyNext uses the same limit for played_.
    const int from = std::max(p.frameCount_, p.header_.sectionStart), to = p.frameCount_ + count;
    if (to > from)
      p.total_ += (to - from) * static_cast<double>(cur.realSeconds > 0 ? std::min(cur.realSeconds, 1.f / 3) : 0);
    p.frameCount_ += count;
    if (keepFrames) {
      // Frames hold ranges into the shared lists rather than lists of their own.
      cur.firstEvent = eventsStart;
      cur.eventCount = static_cast<uint32_t>(p.events_.size()) - eventsStart;
      cur.firstAction = actionsStart;
      cur.actionCount = static_cast<uint32_t>(p.actions_.size()) - actionsStart;
      cur.repeat = count;
      p.frames_.push_back(cur);
    }
    // The next frame's ranges begin where this one's ended. The hash is dropped as well, while
    // keys, axes, pointer and frame time stay in cur for the frames that follow.
    eventsStart = static_cast<uint32_t>(p.events_.size());
    actionsStart = static_cast<uint32_t>(p.actions_.size());
    cur.hash.reset();
    pending = false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (lineNo == 1) continue;
    std::istringstream f(line);
    std::string tag, a, b, c;
    f >> tag;
    if (ended) return fail("damaged: \"" + tag.substr(0, 40) + "\" after the end line");
    if (!inFrames) {
      if (tag == "frames") {
        inFrames = true;
        // Tested at the end of the header, before any frame is read, so a replay from another
        // build is turned away with a plain reason.
        if (p.header_.build != build)
          return fail("made by another build (" + p.header_.build.substr(0, 40) + "); this is build " + build +
                      ": replays play only on the build that recorded them");
        continue;
      }
      f >> a;
      std::string value;
      if (tag == "build") p.header_.build = a;
      else if (tag == "seed") {
        const char* end = a.data() + a.size();
        if (a.empty() || std::from_chars(a.data(), end, p.header_.seed).ptr != end)
          return fail("bad seed \"" + a.substr(0, 40) + "\"");
      } else if (tag == "scene") {
        if (!Unescape(a, p.header_.scene)) return fail("bad scene name");
        if (!IsPlainName(p.header_.scene)) return fail("bad scene name (at most 128 letters, digits and _-. )");
      } else if (!format.section.empty() && tag == format.section) {
        // This line carries two values, the first frame of the section and its scene, and both
        // must be valid.
        const char* end = a.data() + a.size();
        if (a.empty() || std::from_chars(a.data(), end, p.header_.sectionStart).ptr != end ||
            p.header_.sectionStart < 0 || !(f >> b) || !Unescape(b, p.header_.sectionScene) ||
            !IsPlainName(p.header_.sectionScene))
          return fail("bad " + format.section + " line");
      } else if (const ReplayFormat::Field* field = FindField(format, tag)) {
        if (!Unescape(a, value)) return fail(field->unreadable);
        p.header_.SetField(field->name, std::move(value));
      } else if (tag == "pref") {
        f >> b >> c;
        std::string key;
        // An empty string is written as "%", so an empty c means that the value is missing.
        if (!Unescape(b, key) || c.empty()) return fail("bad preference line");
        int i = 0;
        uint32_t bits = 0;
        const char* end = c.data() + c.size();
        if (a == "i" && std::from_chars(c.data(), end, i).ptr == end) p.header_.prefs.emplace_back(key, i);
        else if (a == "f" && std::from_chars(c.data(), end, bits, 16).ptr == end)
          p.header_.prefs.emplace_back(key, FromBits(bits));
        else if (a == "s" && Unescape(c, value)) p.header_.prefs.emplace_back(key, value);
        else return fail("bad preference line");
      } else return fail("unknown header line \"" + tag.substr(0, 40) + "\"");
      continue;
    }
    // The lines from here on edit cur, and what a frame does not mention keeps its value from the
    // frame before, matching what CaptureFrame leaves out.
    unsigned long long n1 = 0, n2 = 0, n3 = 0;
    long long count = 0;
    bool ok = true;
    if (tag == "t") {
      ok = static_cast<bool>(f >> std::hex >> n1);
      cur.realSeconds = FromBits(static_cast<uint32_t>(n1));
    } else if (tag == "a") {
      // The slot comes from the file and is range-checked before it is used as an index.
      ok = ReadCount(f, count) && count >= 0 && count < static_cast<long long>(kReplayAxisSlots) &&
           static_cast<bool>(f >> std::hex >> n2);
      if (ok) cur.axes[static_cast<size_t>(count)] = FromBits(static_cast<uint32_t>(n2));
    } else if (tag == "k") {
      ok = static_cast<bool>(f >> std::hex >> n1 >> n2 >> n3);
      cur.keys = {static_cast<uint32_t>(n1), static_cast<uint32_t>(n2), static_cast<uint32_t>(n3)};
    } else if (tag == "p") {
      ok = static_cast<bool>(f >> std::hex >> n1 >> n2 >> n3);
      cur.pointer = {{FromBits(static_cast<uint32_t>(n1)), FromBits(static_cast<uint32_t>(n2))},
                     (n3 & 1) != 0,
                     (n3 & 2) != 0,
                     (n3 & 4) != 0};
    } else if (tag == "e") {
      long long id = 0;
      char phase = 0;
      ok = static_cast<bool>(f >> std::dec >> id >> phase >> std::hex >> n1 >> n2) &&
           (phase == 'd' || phase == 'm' || phase == 'u');
      // Events, actions and checkpoints belong to a single frame and set pending. The state lines
      // above do not, because their values hold for a whole run.
      pending = true;
      if (ok && keepFrames)
        p.events_.push_back({id,
                             phase == 'd'   ? PointerPhase::Down
                             : phase == 'm' ? PointerPhase::Move
                                            : PointerPhase::Up,
                             {FromBits(static_cast<uint32_t>(n1)), FromBits(static_cast<uint32_t>(n2))}});
    } else if (tag == "c" || tag == "C" || tag == "s" || tag == "x" || tag == "T") {
      ReplayAction act;
      act.kind = tag == "c"   ? ReplayAction::Kind::Click
                 : tag == "C" ? ReplayAction::Kind::ClickText
                 : tag == "s" ? ReplayAction::Kind::Scene
                 : tag == "T" ? ReplayAction::Kind::Type
                              : ReplayAction::Kind::Axis;
      ok = static_cast<bool>(f >> a) && Unescape(a, act.target);
      // Refused here, since ApplyNext hands this name to the scene loader.
      if (ok && act.kind == ReplayAction::Kind::Scene && !IsPlainName(act.target)) ok = false;
      if (ok && act.kind == ReplayAction::Kind::Axis) {
        ok = static_cast<bool>(f >> std::hex >> n1);
        act.value = FromBits(static_cast<uint32_t>(n1));
      }
      pending = true;
      if (ok && keepFrames) p.actions_.push_back(std::move(act));
    } else if (tag == "h") {
      ok = static_cast<bool>(f >> std::hex >> n1);
      cur.hash = n1;
      pending = true;
    } else if (tag == "." || tag == "=") {
      count = 1;
      ok = tag == "." || (ReadCount(f, count) && count > 0);
      // Compared by subtraction, so a huge count from the file is never added to frameCount_.
      if (ok && count > kMaxReplayFrames - p.frameCount_) return fail("damaged: more frames than a day of play");
      // If events come before "= 5", the first frame is closed with them and the other 4 form a
      // run without them; otherwise the events would be replayed 5 times.
      if (ok && pending) {
        closeFrame(1);  // this frame's own lines belong to the first of the run only
        --count;
      }
      if (ok && count > 0) closeFrame(static_cast<int>(count));
    } else if (tag == "end") {
      ok = ReadCount(f, count) && static_cast<bool>(f >> a) && Unescape(a, p.exit_);
      // The recorder's own frame count must match the frames read here.
      if (ok && count != p.frameCount_)
        return fail("damaged: it says " + std::to_string(count) + " frames but holds " + std::to_string(p.frameCount_));
      ended = true;
    } else {
      ok = false;
    }
    if (!ok) return fail("damaged: unreadable \"" + line.substr(0, 40) + "\"");
  }
  // Zero leaves the line number out of the messages below, which concern the file as a whole.
  lineNo = 0;
  if (!inFrames) return fail("damaged: it has no frames");
  if (!ended) return fail("damaged: it has no end line");
  if (p.header_.sectionStart > p.frameCount())
    return fail("damaged: its " + format.section + " starts at frame " + std::to_string(p.header_.sectionStart) +
                " of " + std::to_string(p.frameCount()));
  return true;
}

// Replaces this frame's live input with the recorded one and returns the recorded frame time, or 0
// once the replay is done. It has to run after the platform's pump, with the event count taken
// before that pump, and be followed by EndFrame, which moves to the next frame.
float ReplayPlayer::ApplyNext(uint64_t pushedBeforePump) {
  if (done()) return 0;
  const ReplayFrame& f = Current();
  if (next_ >= header_.sectionStart) played_ += f.realSeconds > 0 ? std::min(f.realSeconds, 1.f / 3) : 0;
  // The platform's events of this frame are the live player's, not the recorded one's.
  PointerEvents::DropNewest(PointerEvents::pushedCount() - pushedBeforePump);
  // The primary pointer carries over from frame to frame, so the replay's own value is put back
  // before its events are pushed and read again afterwards.
  PointerEvents::SetPrimary(primary_);
  for (uint32_t i = 0; i < f.eventCount; ++i) PointerEvents::Push(events_[f.firstEvent + i]);
  primary_ = PointerEvents::primary();
  Input::RestoreKeyBits(f.keys);
  // Has to come before the actions, because a Type action adds its text again below.
  Input::ClearTypedText();
  Input::RestorePointerState(f.pointer);
  size_t slot = 0;
  for (const char* source : kReplaySources)
    for (const char* axis : kReplayAxes) Input::SetAxisSource(axis, source, f.axes[slot++]);
  // Actions run after the state is restored, so an axis action overrides the value just set for
  // the same axis and source. A click that fails is passed over without a message.
  for (uint32_t i = 0; i < f.actionCount; ++i) {
    const ReplayAction& a = actions_[f.firstAction + i];
    switch (a.kind) {
      case ReplayAction::Kind::Axis: Input::SetAxisSource(a.target, "script", a.value); break;
      case ReplayAction::Kind::Click: ClickObjectAtPath(a.target, nullptr); break;
      case ReplayAction::Kind::ClickText: ScreenProbe::ClickText(a.target, nullptr); break;
      case ReplayAction::Kind::Scene: SceneManager::LoadScene(a.target); break;
      case ReplayAction::Kind::Type: Input::AddTypedText(a.target); break;
    }
  }
  return f.realSeconds;
}

// Ends the frame ApplyNext began. Hashes are compared until the first mismatch, whose frame number
// is kept; matched_ stops growing there. The parser gives a frame with a hash a run of its own, so
// a checkpoint is compared once.
void ReplayPlayer::EndFrame(uint64_t poseHash) {
  if (done()) return;
  const ReplayFrame& f = Current();
  if (f.hash && !divergedAt_) {
    if (*f.hash == poseHash) ++matched_;
    else divergedAt_ = next_;
  }
  ++next_;
  // next_ counts single frames while run_ picks the entry they share: with a repeat of 3, within_
  // goes 1, 2, 3, and then the next entry starts at 0.
  if (++within_ >= f.repeat) {
    ++run_;
    within_ = 0;
  }
}

}  // namespace engine
