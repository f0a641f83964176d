// The replay codec knows no program: its first word, its own header fields and the name of its
// marked section come from the format it is handed.
#include "engine/automation/replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/debug.h"
#include "engine/input/input.h"

namespace {

using namespace engine;

const ReplayFormat kDemo{"demo-replay", {{"mode", "bad mode"}, {"stage", "bad stage"}}, "round"};

std::string Recording(const ReplayFormat& format, ReplayHeader h, int frames, int from = 0,
                      const std::string& scene = "") {
  Input::Reset();
  ReplayRecorder r;
  r.Begin(format, std::move(h));
  for (int i = 0; i < frames; ++i) {
    r.CaptureFrame(1 / 60.f, 0);
    r.EndFrame(0);
  }
  return r.Text("quit", from, scene);
}

ReplayHeader Header() {
  ReplayHeader h;
  h.build = "b1";
  h.seed = 5;
  h.scene = "Arena";
  h.fields = {{"stage", "two words"}, {"mode", "fast"}};
  return h;
}

// The checksum line again after an edit (FNV-1a 64 of every byte before it).
std::string Resigned(const std::string& text) {
  const std::string body = text.substr(0, text.rfind("check "));
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
  char check[40];
  std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
  return body + check;
}

std::string Edited(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return Resigned(text);
}

TEST(ReplayCodecTest, TheFormatsWordsAreWrittenInTheHeadersOrderAndReadBack) {
  const std::string text = Recording(kDemo, Header(), 4, 3, "Arena 2");
  EXPECT_EQ(text.substr(0, text.find("frames\n")),
            "demo-replay 2\nbuild b1\nseed 5\nscene Arena\nstage two%20words\nmode fast\nround 3 Arena%202\n");
  std::string why;
  const std::optional<ReplayPlayer> p = ReplayPlayer::Parse(text, "r", kDemo, "b1", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->header().fields, Header().fields);
  EXPECT_EQ(p->sectionStart(), 3);
  EXPECT_EQ(p->header().shownScene(), "Arena 2");
  EXPECT_EQ(p->header().Field("missing"), nullptr);
  EXPECT_NEAR(p->totalSeconds(), 1 / 60.0, 1e-6) << "the frames of the section alone";
}

// A session of hours keeps its frames from the start: past its bound the recorder moves them
// to a temporary file, and every text it writes is the one it would have held whole.
TEST(ReplayCodecTest, ALongRecordingSpillsItsFramesAndWritesThemAllBack) {
  Input::Reset();
  auto record = [](ReplayRecorder& r, int from, int to) {
    for (int i = from; i < to; ++i) {
      r.CaptureFrame(static_cast<float>(1 + i % 7) / 60.f, 0);  // a "t" line every frame
      r.EndFrame(0);
      if (i == 300) r.MarkCut();
    }
  };
  ReplayRecorder spilling, whole;
  spilling.SetHeldBodyBytes(200);
  spilling.Begin(kDemo, Header());
  whole.Begin(kDemo, Header());
  record(spilling, 0, 600);
  record(whole, 0, 600);
  EXPECT_GT(spilling.spilledBytes(), 0u);
  EXPECT_LT(spilling.heldBytes(), 200u + 64) << "at most the bound and one frame held";
  EXPECT_EQ(whole.spilledBytes(), 0u);
  EXPECT_EQ(spilling.Text("quit", 3, "Arena"), whole.Text("quit", 3, "Arena"));
  EXPECT_EQ(spilling.Text("quit", 3, "Arena", true), whole.Text("quit", 3, "Arena", true)) << "cut in spilled frames";
  std::string why;
  const std::optional<ReplayPlayer> p = ReplayPlayer::Parse(spilling.Text("quit"), "r", kDemo, "b1", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->frameCount(), 600);

  // A new recording writes over the file from its start: none of the old frames come back.
  ReplayRecorder fresh;
  spilling.Begin(kDemo, Header());
  fresh.Begin(kDemo, Header());
  record(spilling, 0, 40);
  record(fresh, 0, 40);
  EXPECT_GT(spilling.spilledBytes(), 0u);
  EXPECT_EQ(spilling.Text("quit"), fresh.Text("quit"));

  // No temporary folder: told once, and the frames stay in memory, all of them.
  const char* tmp = std::getenv("TMPDIR");
  const std::string saved = tmp ? tmp : "";
  setenv("TMPDIR", "/nonexistent-folder", 1);
  Debug::Capture log;
  ReplayRecorder unspilled;
  unspilled.SetHeldBodyBytes(200);
  unspilled.Begin(kDemo, Header());
  record(unspilled, 0, 600);
  EXPECT_EQ(log.Count("replay: the recording stays in memory (no temporary folder: No such file or directory)"), 1);
  if (tmp) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(unspilled.spilledBytes(), 0u);
  EXPECT_EQ(unspilled.Text("quit", 3, "Arena", true), whole.Text("quit", 3, "Arena", true));
}

TEST(ReplayCodecTest, RefusalsUseTheFormatsWords) {
  const std::string text = Recording(kDemo, Header(), 4, 3, "Arena");
  struct Case {
    const char* what;
    std::string text;
    ReplayFormat format;
    const char* refusal;
  };
  const ReplayFormat noSection{"demo-replay", kDemo.fields, ""};
  const Case cases[] = {
      {"another magic", text, ReplayFormat{"other-replay", {}, "round"}, "not a replay file"},
      {"a section line of nothing", Edited(text, "round 3 Arena", "round x Arena"), kDemo, "bad round line"},
      {"a section past the end", Edited(text, "round 3 ", "round 9 "), kDemo,
       "damaged: its round starts at frame 9 of 4"},
      {"a field that is not text", Edited(text, "mode fast", "mode %G1"), kDemo, "bad mode"},
      {"a field of another format", Edited(text, "mode fast", "speed 3"), kDemo, "unknown header line \"speed\""},
      {"a section the format has not", text, noSection, "unknown header line \"round\""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ReplayPlayer::Parse(c.text, "r", c.format, "b1", &why)) << c.what;
    EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": " << why;
  }
}

TEST(ReplayCodecTest, AFormatWithoutASectionWritesNone) {
  const ReplayFormat plain{"plain-replay", {}, ""};
  ReplayHeader h = Header();
  h.fields.clear();
  const std::string text = Recording(plain, h, 2, 1, "Arena");
  EXPECT_NE(text.find("scene Arena\nframes\n"), std::string::npos) << "no section line: " << text;
  std::string why;
  const std::optional<ReplayPlayer> p = ReplayPlayer::Parse(text, "r", plain, "b1", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->sectionStart(), 0);
}

// Counts are read signed and bounded, and a quiet stretch is kept as one entry: memory and time
// follow the file's bytes, not the frames it claims.
TEST(ReplayCodecTest, HostileCountsAndChecksumsAreRefusedAndLongQuietRunsCostNothing) {
  const std::string text = Recording(kDemo, Header(), 4);  // "= 3" after the first frame
  ASSERT_NE(text.find("= 3\nend 4 "), std::string::npos) << text;
  const std::string digest = text.substr(text.rfind("check ") + 6, 16);
  const std::string body = text.substr(0, text.rfind("check "));
  struct Case {
    const char* what;
    std::string text;
    const char* refusal;
  };
  const Case cases[] = {
      {"a negative run", Edited(text, "= 3\nend 4", "= -5\nend -4"), "unreadable \"= -5\""},
      {"a run that wraps", Edited(text, "= 3\nend 4", "= 18446744073709551611\nend 4"), "unreadable"},
      {"a zero run", Edited(text, "= 3\n", "= 0\n"), "unreadable \"= 0\""},
      {"more than a day", Edited(text, "= 3\nend 4", "= 5184000\nend 5184001"), "more frames than a day"},
      {"an end count past int", Edited(text, "end 4", "end 4294967300"), "it says 4294967300 frames but holds 4"},
      {"an axis slot below zero", Edited(text, "= 3\n", "a -1 3f800000\n.\n= 2\n"), "unreadable"},
      {"a 50,000-letter scene", Edited(text, "scene Arena", "scene " + std::string(50000, 'A')), "bad scene name"},
      {"a scene of odd characters", Edited(text, "scene Arena", "scene ..%2F..%2Fx"), "bad scene name"},
      {"an upper-case checksum", body + "check " + std::string(16, 'F') + "\n", "checksum line is unreadable"},
      {"a 0x checksum", body + "check 0x" + digest.substr(2) + "\n", "checksum line is unreadable"},
      {"junk after the checksum", body + "check " + digest + " x\n", "checksum line is unreadable"},
      {"a short checksum", body + "check " + digest.substr(1) + "\n", "checksum line is unreadable"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ReplayPlayer::Parse(c.text, "r", kDemo, "b1", &why)) << c.what;
    EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": " << why;
  }
  // A day of quiet frames in a few hundred bytes: read at once, held as two entries, played as
  // many frames as it claims.
  const std::string day = Edited(text, "= 3\nend 4", "= 5183999\nend 5184000");
  const auto began = std::chrono::steady_clock::now();
  std::string why;
  std::optional<ReplayPlayer> p = ReplayPlayer::Parse(day, "r", kDemo, "b1", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
  EXPECT_EQ(p->frameCount(), 5184000);
  EXPECT_EQ(p->framesHeld(), 2u);
  EXPECT_NEAR(p->totalSeconds(), 5184000 / 60.0, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(p->ApplyNext(0), 1 / 60.f);
    p->EndFrame(0);
  }
  EXPECT_EQ(p->nextFrame(), 3);
}

// Quiet stretches between checkpoints play back frame for frame, each checkpoint where it was.
TEST(ReplayCodecTest, RunsOfQuietFramesPlayEveryFrameAndCheckpoint) {
  const std::string text = Recording(kDemo, Header(), 200);
  std::string why;
  std::optional<ReplayPlayer> p = ReplayPlayer::Parse(text, "r", kDemo, "b1", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->frameCount(), 200);
  EXPECT_LT(p->framesHeld(), 10u);
  int played = 0;
  while (!p->done()) {
    p->ApplyNext(0);
    p->EndFrame(0);
    ++played;
  }
  EXPECT_EQ(played, 200);
  EXPECT_EQ(p->checkpointsMatched(), 3);
  EXPECT_FALSE(p->divergedAt());
}

// --replay and the replays list read regular files under the size cap only, never blocking.
TEST(ReplayCodecTest, FilesThatAreNotSmallRegularFilesAreRefusedUnread) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("replay_files_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string fifo = (dir / "fifo.rbr").string(), huge = (dir / "huge.rbr").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  { std::ofstream(huge) << "demo-replay 2\n"; }
  fs::resize_file(huge, kMaxReplayBytes + 1);  // sparse: costs no disk
  const std::pair<std::string, const char*> cases[] = {
      {"/dev/zero", "not a regular file"}, {"/dev/urandom", "not a regular file"},
      {fifo, "not a regular file"},        {dir.string(), "not a regular file"},
      {huge, "larger than the limit"},     {(dir / "none.rbr").string(), "there is no such file"}};
  for (const auto& [path, refusal] : cases) {
    std::string why, summaryWhy;
    EXPECT_FALSE(ReplayPlayer::Load(path, kDemo, "b1", &why)) << path;
    EXPECT_FALSE(ReplayPlayer::Summarize(path, kDemo, "b1", &summaryWhy)) << path;
    EXPECT_NE(why.find("cannot read the replay " + path + ": " + refusal), std::string::npos) << why;
    EXPECT_EQ(why, summaryWhy);
  }
  fs::remove_all(dir);
}

}  // namespace
