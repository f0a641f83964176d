// The game's replay files through the engine's generic codec: a file written before the codec
// knew nothing of the game still reads the same, and one written now is the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/launch_options.h"
#include "app/replay_session.h"
#include "engine/automation/replay.h"
#include "engine/input/input.h"
#include "engine/support/temp_folder.h"
#include "game/flow/replay_host.h"

namespace {

using engine::ReplayHeader;
using engine::ReplayPlayer;
using engine::ReplayRecorder;
using game::SavedReplays;

// Written by the game's codec before it was generic: autoplay on, the "ready" advert host,
// three kinds of preference, three frames, the battle from frame 2 in a scene with a space.
constexpr const char* kSaved =
    "ragbrawl-replay 2\nbuild test-build\nseed 42\nscene Classic_1\nautoplay 1\nads ready\n"
    "pref i COIN 250\npref f GAMESPEED 3f19999a\npref s MODE Blade%20mode\nbattle 2 Classic%201\nframes\n"
    "t 3c888889\nk 0 0 0\np 00000000 00000000 0\n.\nt 3d088889\n.\nt 3c888889\n.\nend 3 battle-ended\n"
    "check 57e6bb6e145e4e98\n";

// The text closed with the codec's checksum line (FNV-1a 64 of every byte before it).
std::string Signed(std::string text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char check[40];
  std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
  return text + check;
}

std::string Record(const ReplayHeader& h) {
  engine::Input::Reset();
  ReplayRecorder r;
  r.Begin(SavedReplays::Format(), h);
  for (int i = 0; i < 3; ++i) {
    r.CaptureFrame(i == 1 ? 1 / 30.f : 1 / 60.f, 0);
    r.EndFrame(0);
  }
  return r.Text("battle-ended", 2, "Classic 1");
}

TEST(ReplayFormatTest, AFileWrittenBeforeReadsTheSameAndIsWrittenAgainByteForByte) {
  std::string why;
  const std::optional<ReplayPlayer> p =
      ReplayPlayer::Parse(kSaved, "saved.rbr", SavedReplays::Format(), "test-build", &why);
  ASSERT_TRUE(p) << why;
  const ReplayHeader& h = p->header();
  EXPECT_EQ(h.seed, 42u);
  EXPECT_EQ(h.scene, "Classic_1");
  ASSERT_NE(h.Field("autoplay"), nullptr);
  EXPECT_EQ(*h.Field("autoplay"), "1");
  ASSERT_NE(h.Field("ads"), nullptr);
  EXPECT_EQ(*h.Field("ads"), "ready");
  EXPECT_EQ(h.sectionStart, 2);
  EXPECT_EQ(h.shownScene(), "Classic 1");
  ASSERT_EQ(h.prefs.size(), 3u);
  EXPECT_EQ(std::get<std::string>(h.prefs[2].second), "Blade mode");
  EXPECT_EQ(p->frameCount(), 3);
  EXPECT_EQ(p->exit(), "battle-ended");

  EXPECT_EQ(Record(h), kSaved) << "what it read writes the same file";
}

TEST(ReplayFormatTest, RefusalsNameTheBattleAndTheGamesFields) {
  const std::string good = kSaved;
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return Signed(text.substr(0, text.rfind("check ")));  // so the line itself is what is refused
  };
  struct Case {
    const char* what;
    std::string text;
    const char* refusal;
  };
  const Case cases[] = {
      {"another program's file", with("ragbrawl-replay 2", "other-replay 2"), "not a replay file"},
      {"a battle line without a scene", with("battle 2 Classic%201", "battle 2"), "bad battle line"},
      {"a battle past the end", with("battle 2 ", "battle 4 "), "damaged: its battle starts at frame 4 of 3"},
      {"an unreadable advert mode", with("ads ready", "ads re%zzdy"), "bad ads mode"},
      {"a field the game never writes", with("ads ready", "ads ready\ncoins 3"), "unknown header line \"coins\""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ReplayPlayer::Parse(c.text, "r.rbr", SavedReplays::Format(), "test-build", &why)) << c.what;
    EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": " << why;
  }
}

TEST(ReplayFormatTest, AFileWithoutTheGamesFieldsHasNone) {
  std::string why;
  const std::string text = Signed("ragbrawl-replay 2\nbuild b\nseed 1\nscene %\nframes\nend 0 quit\n");
  const std::optional<ReplayPlayer> p = ReplayPlayer::Parse(text, "r.rbr", SavedReplays::Format(), "b", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->header().Field("autoplay"), nullptr) << "the app's defaults apply";
  EXPECT_EQ(p->header().Field("ads"), nullptr);
  EXPECT_EQ(p->sectionStart(), 0);
}

// The session gives a playback the recorded run's launch: its bot, its advert host, its seed.
TEST(ReplayFormatTest, APlaybackTakesTheLaunchFromTheFile) {
  engine::testing::TempFolder folder;
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    bool autoplay;
    const char* ads;
  };
  const Case cases[] = {
      {{{"autoplay", "1"}, {"ads", "fail"}}, true, "fail"},
      {{{"autoplay", "0"}, {"ads", "off"}}, false, "off"},
      {{}, false, "simulated"},  // a file without them: the command line's defaults
  };
  for (const Case& c : cases) {
    ReplayHeader h;
    h.build = engine::ReplayBuildIdentity();
    h.seed = 9;
    h.scene = "Classic_2";
    h.fields = c.fields;
    engine::testing::WriteFile(folder / "r.rbr", Record(h));
    app::LaunchOptions o;
    o.autoplay = !c.autoplay;
    o.ads = "ready";
    o.replayFile = folder / "r.rbr";
    app::ReplaySession session;
    std::string why;
    ASSERT_TRUE(session.Prepare(o, &why)) << why;
    EXPECT_EQ(o.autoplay, c.autoplay);
    EXPECT_EQ(o.ads, c.ads);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.scene, "Classic_2");
  }
}

}  // namespace
