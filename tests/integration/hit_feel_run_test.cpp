// The hit-feel demo run by the game executable: the recorder's screenshots taken during a hit
// show the orange sparks and the yellow words of the hit text, and the one before the first
// hit shows neither; headless, and in a window under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/pixel_buffer.h"
#include "run_binary.h"
#include "window_session.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::PixelBuffer;

// The sparks' glints and their flash: hot orange.
bool Spark(Color32 c) { return c.r > 220 && c.g > 80 && c.g < 190 && c.b < 70; }
// The hit text's label: bright yellow.
bool Words(Color32 c) { return c.r > 230 && c.g > 205 && c.b < 110; }

struct Seen {
  int spark = 0, words = 0;
};

Seen Look(const fs::path& png) {
  Seen s;
  auto image = PixelBuffer::LoadFile(png.string());
  EXPECT_TRUE(image) << png;
  if (!image) return s;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const Color32 c = image->At(x, y);
      s.spark += Spark(c);
      s.words += Words(c);
    }
  return s;
}

std::vector<fs::path> Shots(const fs::path& folder) {
  std::vector<fs::path> shots;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) shots.push_back(e.path());
  std::sort(shots.begin(), shots.end());
  return shots;
}

// Every shot after a hit shows both, large enough to read; the first, before any hit, neither.
void ExpectHitsInShots(const fs::path& folder, size_t atLeast) {
  const auto shots = Shots(folder);
  ASSERT_GE(shots.size(), atLeast) << folder;
  const Seen before = Look(shots[0]);
  EXPECT_EQ(before.spark, 0) << shots[0];
  EXPECT_EQ(before.words, 0) << shots[0];
  for (size_t i = 1; i < shots.size(); i += 2) {  // game seconds 1, 2, 3: 0.1 s after each hit
    const Seen s = Look(shots[i]);
    EXPECT_GT(s.spark, 150) << shots[i];
    EXPECT_GT(s.words, 1500) << shots[i];
  }
}

class HitFeelRun : public ::testing::Test {
 protected:
  engine::testing::TempFolder folder;
};

TEST_F(HitFeelRun, HeadlessScreenshotsDuringAHitShowTheSparksAndTheWords) {
  const auto r = integration::RunGame({"--headless", "--scene", "demo_hit_feel", "--seconds", "4", "--assets",
                                       integration::RepoAssets(), "--data-dir", folder / "data"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectHitsInShots(fs::path(folder / "data") / "HitFeelShots", 4);
}

TEST_F(HitFeelRun, InAWindowUnderXvfbTheScreenshotsShowThemToo) {
  if (!integration::OnPath("xvfb-run")) GTEST_SKIP() << "needs xvfb-run (apt: xvfb)";
  const std::string cmd = "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " +
                          integration::ShellQuote(RAGBRAWL_BINARY) + " --scene demo_hit_feel --seconds 4.5" +
                          " --assets " + integration::ShellQuote(integration::RepoAssets()) + " --data-dir " +
                          integration::ShellQuote(folder / "data") + " > " + integration::ShellQuote(folder / "log") +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_EQ(status, 0) << engine::testing::ReadFile(folder / "log");
  ExpectHitsInShots(fs::path(folder / "data") / "HitFeelShots", 4);
}

}  // namespace
