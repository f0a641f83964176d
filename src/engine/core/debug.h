// Debug: the game's diagnostic log. UTF-8 lines to stderr and to the log file in the data
// folder; tests capture them with Debug::Capture. Safe to call from any thread.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

class Debug {
 public:
  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
  // Invalid UTF-8 in text is replaced by U+FFFD, so every line can go into JSON reports.
  static void Write(LogLevel level, const std::string& text);

  // Whether a line written now goes anywhere (stderr, the log file or a capture). Lines that
  // are costly to build (per hit, per frame) are built only when it says so; Write drops
  // lines nobody reads without touching them.
  static bool Listening();

  // Opens (appends to) the log file; until then lines go to stderr only. False (and an
  // error line) if it cannot be opened. A file that reaches kMaxLogFileBytes (at opening or
  // while written) is renamed to <path>.1, replacing the previous one, and a new one begins.
  static constexpr long kMaxLogFileBytes = 4L << 20;
  static bool OpenLogFile(const std::string& path);
  static void CloseLogFile();
  // Why a line could not be written to the log file (a full disk), or "": the file is then
  // closed, an error line goes to stderr and the captures, and the run ends with an error.
  static std::string LogFileFailure();
  // Silences stderr (tests, benchmarks); the file and captures still get every line.
  static void SetEchoToStderr(bool on);
  // Echoes to stderr only lines of this level or above (Info: every line, the default); the
  // file and captures still get every line.
  static void SetStderrLevel(LogLevel least);

  // Records every line written while it lives; captures nest, each sees every line. A capture
  // with a limit keeps the last `limit` lines and the first `limit` error lines, and counts
  // what it let go (a long run's log must not grow without end).
  class Capture {
   public:
    Capture();
    explicit Capture(size_t limit);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(const std::string& text) const;  // a line equal to text
    int Count(const std::string& text) const;      // lines equal to text
    // A line of this level whose text contains every one of parts.
    bool HasLine(LogLevel level, const std::vector<std::string>& parts) const;
    void Clear() { lines_.clear(); }
    // With a limit: the last `limit` lines, the first error lines, and how many of each were
    // let go.
    std::vector<LogLine> Tail() const;
    const std::vector<LogLine>& errors() const { return errors_; }
    size_t droppedLines() const;
    size_t droppedErrors() const { return droppedErrors_; }

   private:
    friend class Debug;
    void Add(const LogLine& line);
    std::vector<LogLine> lines_;
    std::vector<LogLine> errors_;
    size_t limit_ = 0;  // 0: unbounded
    size_t droppedLines_ = 0;
    size_t droppedErrors_ = 0;
  };
};

}  // namespace engine
