/*
 * Turns each message into one valid UTF-8 line and, under a single mutex, hands it to the sinks
 * that are on: captures, stderr and the log file. An atomic flag, recomputed when a sink changes,
 * lets a write return without locking when nobody listens. The log file's size is counted as it
 * grows, so it can be rotated to one older generation; a failed write closes it and keeps the
 * reason. Code that holds the mutex reports straight to captures and stderr, because logging from
 * there would lock it again.
 */
#include "engine/core/debug.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/time/local_date.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  long fileBytes = 0;
  std::string fileFailure;
  bool echo = true;
  LogLevel echoFrom = LogLevel::Info;  // the least level echoed to stderr
  std::vector<Debug::Capture*> captures;
  std::atomic<bool> listening{true};  // echo || file || captures, kept under the mutex
  // Call with the mutex held after changing echo, file or captures. echoFrom is not counted: with
  // echo on and the level at Error, an Info line still counts as listened to.
  void Update() { listening = echo || file || !captures.empty(); }
};

LogState& State() {
  // Leaked on purpose: static destructors that log at exit must still find it.
  static LogState* state = new LogState;
  return *state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 if it is not one.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
  // Through plain char, which may be signed, bytes from 0x80 up could compare as negative numbers.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only begin overlong forms, so they end in the 0 branch with stray continuation
  // bytes and F5 to FF. For E2 82 AC, len is 3, 82 lies in 80..BF and AC & C0 is 80, so the result
  // is 3.
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the reads below in
  // bounds.
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return len;
}

std::string ValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t len = Utf8SequenceLength(text, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a valid character right after a bad lead byte survives: 'a',
      // C3, '(' becomes 'a', U+FFFD, '('.
      ++i;
    } else {
      out.append(text, i, len);
      i += len;
    }
  }
  return out;
}

std::string Timestamp() { return LocalTimeText("%Y-%m-%d %H:%M:%S"); }

// Moves a full log to <path>.1 (one older generation is kept); the size the file has after.
long RotateIfFull(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  if (st.st_size < Debug::kMaxLogFileBytes) return st.st_size;
  // If the rename fails the old size is returned, so the caller goes on appending to the full file
  // with a true count.
  return std::rename(path.c_str(), (path + ".1").c_str()) == 0 ? 0 : st.st_size;
}

}  // namespace

void Debug::Log(const std::string& text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(const std::string& text) { Write(LogLevel::Warning, text); }
void Debug::LogError(const std::string& text) { Write(LogLevel::Error, text); }

bool Debug::Listening() { return State().listening.load(std::memory_order_relaxed); }

void Debug::Write(LogLevel level, const std::string& text) {
  if (!Listening()) return;
  const std::string line = ValidUtf8(text);
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (Capture* c : s.captures) c->Add({level, line});
  if (s.echo && level >= s.echoFrom) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
  if (s.file) {
    // Flushed per line so a crash keeps everything logged before it.
    const int n = std::fprintf(s.file, "%s %s%s\n", Timestamp().c_str(), Prefix(level), line.c_str());
    const bool flushed = std::fflush(s.file) == 0;
    s.fileBytes += n > 0 ? n : 0;
    if (n < 0 || !flushed) {
      // Told where it can still be read; the file takes no more lines.
      s.fileFailure = "cannot write the log file " + s.path + ": " + std::strerror(errno) + " (it is closed)";
      std::fclose(s.file);
      s.file = nullptr;
      s.Update();
      // Sent directly: LogError would try to lock the mutex this thread already holds.
      for (Capture* c : s.captures) c->Add({LogLevel::Error, s.fileFailure});
      std::fprintf(stderr, "%s%s\n", Prefix(LogLevel::Error), s.fileFailure.c_str());
    } else if (s.fileBytes >= kMaxLogFileBytes) {
      // Closed before the rename and reopened by name, or later lines would follow the old file to
      // its .1 name.
      std::fclose(s.file);
      s.fileBytes = RotateIfFull(s.path);
      s.file = std::fopen(s.path.c_str(), "a");
      s.Update();
    }
  }
}

bool Debug::OpenLogFile(const std::string& path) {
  const long size = RotateIfFull(path);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    // The mutex is not held here, so LogError can take it; a log file opened earlier stays in use.
    LogError("cannot open the log file " + path + ": " + std::strerror(errno));
    return false;
  }
  // Runs append to one file: a marker line shows where each one starts.
  const int n = std::fprintf(f, "%s log opened\n", Timestamp().c_str());
  if (n < 0 || std::fflush(f) != 0) {
    const std::string why = "cannot write the log file " + path + ": " + std::strerror(errno) + " (it is closed)";
    std::fclose(f);
    {
      LogState& s = State();
      std::lock_guard lock(s.mutex);
      s.fileFailure = why;
    }
    LogError(why);
    return false;
  }
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.path = path;
  s.fileFailure.clear();
  // The marker counts too: a 1000-byte file and a 31-byte marker start at 1031.
  s.fileBytes = size + (n > 0 ? n : 0);
  s.Update();
  return true;
}

// Leaves fileFailure as it is, so the reason can still be read after closing; the next successful
// OpenLogFile clears it.
void Debug::CloseLogFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.Update();
}

std::string Debug::LogFileFailure() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.fileFailure;
}

void Debug::SetEchoToStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
  s.Update();
}

void Debug::SetStderrLevel(LogLevel least) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echoFrom = least;
}

Debug::Capture::Capture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
  s.Update();
}

Debug::Capture::Capture(size_t limit) : Capture() { limit_ = limit; }

void Debug::Capture::Add(const LogLine& line) {
  lines_.push_back(line);
  if (limit_ == 0) return;
  if (line.level == LogLevel::Error) {
    if (errors_.size() < limit_) errors_.push_back(line);
    else ++droppedErrors_;
  }
  // Halved when twice the limit: each line is moved at most once on average.
  if (lines_.size() >= 2 * limit_) {
    // With a limit of 100, the 200th line drops the oldest 100 and leaves 100.
    const size_t drop = lines_.size() - limit_;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    droppedLines_ += drop;
  }
}

Debug::Capture::~Capture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
  s.Update();
}

std::vector<LogLine> Debug::Capture::Tail() const {
  std::lock_guard lock(State().mutex);
  if (limit_ == 0 || lines_.size() <= limit_) return lines_;
  return {lines_.end() - static_cast<std::ptrdiff_t>(limit_), lines_.end()};
}

// Adds the held lines that Tail would leave out to those already erased: a limit of 100 with 150
// held adds 50.
size_t Debug::Capture::droppedLines() const {
  return droppedLines_ + (limit_ && lines_.size() > limit_ ? lines_.size() - limit_ : 0);
}

bool Debug::Capture::Contains(const std::string& text) const { return Count(text) > 0; }

int Debug::Capture::Count(const std::string& text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

// The parts may occur in any order; with no parts, any line of the level matches.
bool Debug::Capture::HasLine(LogLevel level, const std::vector<std::string>& parts) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && std::all_of(parts.begin(), parts.end(),
                                           [&](const std::string& p) { return l.text.find(p) != std::string::npos; });
  });
}

}  // namespace engine
