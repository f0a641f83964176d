/*
 * Checks what the debug log delivers to its three kinds of reader: captures in memory, a log file
 * and the echo to stderr. Each line written goes to whichever readers exist at that moment, with
 * its level and with its text made valid UTF-8. A capture reads from its construction to the end
 * of its scope, and the file from OpenLogFile to CloseLogFile. These readers belong to the process
 * and not to a test, so a test that silences the echo turns it on again and the file fixture
 * closes the file after each test.
 */
#include "engine/core/debug.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/support/temp_folder.h"

namespace engine {
namespace {

using testing::ReadFile;
using testing::TempFolder;

TEST(DebugCaptureTest, RecordsLinesInOrderWithTheirLevels) {
  Debug::Capture log;
  Debug::Log("a");
  Debug::LogWarning("b");
  Debug::LogError("c");
  Debug::Write(LogLevel::Warning, "d");
  const std::vector<LogLine> expected = {
      {LogLevel::Info, "a"}, {LogLevel::Warning, "b"}, {LogLevel::Error, "c"}, {LogLevel::Warning, "d"}};
  EXPECT_EQ(log.lines(), expected);
}

TEST(DebugCaptureTest, SeesOnlyLinesWrittenWhileItLives) {
  Debug::Log("before");
  std::vector<LogLine> seen;
  {
    Debug::Capture log;
    Debug::Log("during");
    // Copied out because the capture and its lines end with this block.
    seen = log.lines();
  }
  Debug::Log("after");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "during");
}

TEST(DebugCaptureTest, NestedCapturesBothSeeTheLines) {
  Debug::Capture outer;
  Debug::Log("x");
  {
    Debug::Capture inner;
    Debug::Log("y");
    // The inner capture starts empty: it does not inherit the "x" that the outer one already
    // holds.
    ASSERT_EQ(inner.lines().size(), 1u);
    EXPECT_EQ(inner.lines()[0].text, "y");
  }
  Debug::Log("z");
  ASSERT_EQ(outer.lines().size(), 3u);
  EXPECT_EQ(outer.lines()[1].text, "y");
  EXPECT_EQ(outer.lines()[2].text, "z");
}

TEST(DebugCaptureTest, QueriesMatchWholeLinesOrParts) {
  Debug::Capture log;
  Debug::Log("Khong du tien");
  Debug::Log("Khong du tien");
  Debug::LogError("cannot read /x/prefs.json: parse error");
  EXPECT_TRUE(log.Contains("Khong du tien"));
  // Contains compares whole lines, so the beginning of a line is not a match.
  EXPECT_FALSE(log.Contains("Khong du"));
  EXPECT_EQ(log.Count("Khong du tien"), 2);
  // HasLine needs one line that has this level and contains every given part; the two checks after
  // it fail on the level and on one absent part.
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"/x/prefs.json", "parse error"}));
  EXPECT_FALSE(log.HasLine(LogLevel::Warning, {"/x/prefs.json"}));
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {"/x/prefs.json", "missing"}));
  log.Clear();
  EXPECT_TRUE(log.lines().empty());
}

TEST(DebugUtf8Test, ValidTextIsKeptAndInvalidBytesAreReplaced) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string fffd = "\xEF\xBF\xBD";
  // Each invalid byte gets its own replacement character, not each broken sequence: the cut
  // two-byte start gives two, and the three bytes of the encoded surrogate give three.
  const std::pair<std::string, std::string> cases[] = {
      {"游戏胜利！", "游戏胜利！"},
      {"Không đủ tiền 🥊", "Không đủ tiền 🥊"},
      {"bad \xff byte", "bad " + fffd + " byte"},
      {"cut \xe6\xb8", "cut " + fffd + fffd},
      {"overlong \xc0\xaf", "overlong " + fffd + fffd},
      {"surrogate \xed\xa0\x80", "surrogate " + fffd + fffd + fffd},
      {"lone \x80 continuation", "lone " + fffd + " continuation"},
  };
  for (const auto& [in, out] : cases) {
    // A new capture for each case, so the one expected line is always this case's.
    Debug::Capture log;
    Debug::Log(in);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, out) << in;
  }
}

class DebugLogFileTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has left the test early, and before the folder member is destroyed,
  // so no later test writes into this test's file.
  void TearDown() override { Debug::CloseLogFile(); }
  TempFolder dir;
};

TEST_F(DebugLogFileTest, ReceivesUtf8LinesWithTheirLevels) {
  const std::string path = dir / "log.txt";
  ASSERT_TRUE(Debug::OpenLogFile(path));
  Debug::Log("游戏胜利！");
  Debug::LogWarning("Khong du tien");
  Debug::LogError("Không đủ tiền");
  Debug::CloseLogFile();
  Debug::Log("not in the file");
  const std::string text = ReadFile(path);
  // The space before and the newline after the text pin down the end of the line's prefix and the
  // line's end; an info line carries no level word, unlike the two below.
  EXPECT_NE(text.find(" 游戏胜利！\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" warning: Khong du tien\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error: Không đủ tiền\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("not in the file"), std::string::npos) << text;
  EXPECT_LT(text.find("游戏胜利"), text.find("Khong du tien"));
}

TEST_F(DebugLogFileTest, AppendsToAnEarlierRun) {
  const std::string path = dir / "log.txt";
  ASSERT_TRUE(Debug::OpenLogFile(path));
  Debug::Log("first run");
  // Opened again without a close in between: the new opening must neither fail nor truncate what
  // is there.
  ASSERT_TRUE(Debug::OpenLogFile(path));
  Debug::Log("second run");
  Debug::CloseLogFile();
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST_F(DebugLogFileTest, AFileThatCannotBeOpenedIsReported) {
  const std::string path = dir / "missing/folder/log.txt";
  // Must exist before the failing call, since the failure is reported as an error line through the
  // log itself.
  Debug::Capture log;
  EXPECT_FALSE(Debug::OpenLogFile(path));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {path}));
}

TEST_F(DebugLogFileTest, AFullFileIsRotatedAtOpeningAndWhileWritten) {
  const std::string path = dir / "log.txt";
  // Exactly at the limit already counts as full, so opening the file moves it to ".1" with its
  // size unchanged.
  testing::WriteFile(path, std::string(Debug::kMaxLogFileBytes, 'o'));  // years of appended runs
  ASSERT_TRUE(Debug::OpenLogFile(path));
  Debug::SetEchoToStderr(false);
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), static_cast<uintmax_t>(Debug::kMaxLogFileBytes));
  const std::string line(1000, 'x');
  // The text alone comes to more than the limit, and each line also has a prefix and a newline, so
  // the file must rotate at least once while being written.
  for (long written = 0; written < Debug::kMaxLogFileBytes + 5000; written += 1000) Debug::Log(line);
  Debug::Log("last line");
  Debug::SetEchoToStderr(true);
  Debug::CloseLogFile();
  EXPECT_LT(std::filesystem::file_size(path), static_cast<uintmax_t>(Debug::kMaxLogFileBytes));
  // The size may pass the limit by a little before a rotation; the allowance is about two of these
  // lines.
  EXPECT_LE(std::filesystem::file_size(path + ".1"), static_cast<uintmax_t>(Debug::kMaxLogFileBytes + 2000));
  EXPECT_NE(ReadFile(path).find("last line"), std::string::npos);
  // The later rotation replaces the ".1" made at opening and adds no further file.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"log.txt", "log.txt.1"})) << "one older generation only";
}

TEST(DebugCaptureTest, ABoundedCaptureKeepsTheTailAndTheFirstErrors) {
  Debug::SetEchoToStderr(false);
  Debug::Capture log(10);
  // Every hundredth line is an error, from 0 to 900: ten of them, which just fills the error
  // limit.
  for (int i = 0; i < 1000; ++i) (i % 100 == 0 ? Debug::LogError : Debug::Log)("line " + std::to_string(i));
  Debug::SetEchoToStderr(true);
  // The buffer may grow to twice the limit between trims, so lines() can hold more than the ten
  // that Tail() returns.
  EXPECT_LE(log.lines().size(), 20u) << "memory stays bounded";
  const std::vector<LogLine> tail = log.Tail();
  ASSERT_EQ(tail.size(), 10u);
  EXPECT_EQ(tail.front().text, "line 990");
  EXPECT_EQ(tail.back().text, "line 999");
  // Counted against the tail: 1000 written less the 10 kept.
  EXPECT_EQ(log.droppedLines(), 990u);
  ASSERT_EQ(log.errors().size(), 10u);
  EXPECT_EQ(log.errors().back().text, "line 900");
  EXPECT_EQ(log.droppedErrors(), 0u);
  Debug::SetEchoToStderr(false);
  Debug::LogError("one more error");
  Debug::SetEchoToStderr(true);
  // The error list keeps the first ones: the eleventh is counted as dropped and pushes nothing
  // out.
  EXPECT_EQ(log.errors().size(), 10u);
  EXPECT_EQ(log.droppedErrors(), 1u);
}

TEST(DebugEchoTest, StderrEchoCanBeSilenced) {
  ::testing::internal::CaptureStderr();
  Debug::LogWarning("echoed line");
  Debug::SetEchoToStderr(false);
  Debug::LogWarning("silent line");
  Debug::SetEchoToStderr(true);
  // Ends the redirection begun above and returns what was written meanwhile. The echo is already
  // back on by then, so a failure here does not leave it silenced.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("warning: echoed line\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("silent line"), std::string::npos) << err;
}

// Each reader alone makes the log listen; with none, lines are dropped and Listening says so.
TEST_F(DebugLogFileTest, ListensWhileAnyReaderIsThere) {
  Debug::SetEchoToStderr(false);
  // Holds only if no earlier test left a capture alive or a log file open.
  EXPECT_FALSE(Debug::Listening());
  {
    Debug::Capture log;
    EXPECT_TRUE(Debug::Listening());
  }
  EXPECT_FALSE(Debug::Listening());
  const std::string path = dir / "log.txt";
  ASSERT_TRUE(Debug::OpenLogFile(path));
  EXPECT_TRUE(Debug::Listening());
  Debug::Log("read by the file");
  Debug::CloseLogFile();
  EXPECT_FALSE(Debug::Listening());
  Debug::Log("read by nobody");
  Debug::SetEchoToStderr(true);
  // The echo counts as a reader too, so turning it on is enough without a file or capture.
  EXPECT_TRUE(Debug::Listening());
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("read by the file"), std::string::npos) << text;
  EXPECT_EQ(text.find("read by nobody"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
