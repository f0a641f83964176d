// The replay codec knows no program: its first word, its own header fields and the name of its
// marked section come from the format it is handed.
#include "engine/automation/replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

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

}  // namespace
