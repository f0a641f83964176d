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
  // error line) if it cannot be opened.
  static bool OpenLogFile(const std::string& path);
  static void CloseLogFile();
  // Silences stderr (tests, benchmarks); the file and captures still get every line.
  static void SetEchoToStderr(bool on);

  // Records every line written while it lives; captures nest, each sees every line.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(const std::string& text) const;  // a line equal to text
    int Count(const std::string& text) const;      // lines equal to text
    // A line of this level whose text contains every one of parts.
    bool HasLine(LogLevel level, const std::vector<std::string>& parts) const;
    void Clear() { lines_.clear(); }

   private:
    friend class Debug;
    std::vector<LogLine> lines_;
  };
};

}  // namespace engine
