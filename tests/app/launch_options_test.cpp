// The command line of the game executable.
#include "app/launch_options.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Calls the parser the way main would, with the program name in front. The list is taken by value,
// so the insertion leaves the caller's arguments alone; the strings themselves are only pointed to
// and must outlive the call.
bool Parse(std::vector<const char*> args, app::LaunchOptions& out, std::string& error) {
  args.insert(args.begin(), "ragbrawl");
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(LaunchOptionsTest, ReadsEveryOption) {
  app::LaunchOptions o;
  std::string error;
  ASSERT_TRUE(
      Parse({"--headless", "--scene", "2 Player", "--seconds", "2.5", "--autoplay", "--script", "s.json", "--seed",
             "18446744073709551615", "--data-dir", "/tmp/d", "--assets", "a", "--report", "-", "--ads", "fail"},
            o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_FALSE(o.checkAssets);
  EXPECT_EQ(o.scene, "2 Player");
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.scriptFile, "s.json");
  // This is 2^64 - 1, the largest 64-bit seed: a detour through a double or a signed integer would
  // not bring it back intact.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "a");
  // A lone dash counts as a value, whereas a word such as "--autoplay" in the same place is
  // refused in RefusesBadInput.
  EXPECT_EQ(o.reportFile, "-");
  EXPECT_EQ(o.ads, "fail");
}

TEST(LaunchOptionsTest, DefaultsWhenNothingIsGiven) {
  app::LaunchOptions o;
  // Set beforehand on purpose: a parser that only added to the struct it is given would leave this
  // true.
  o.headless = true;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error));
  EXPECT_FALSE(o.headless) << "parsing starts from the defaults";
  EXPECT_FALSE(o.seconds);
  EXPECT_FALSE(o.seed);
  EXPECT_TRUE(o.scene.empty());
  EXPECT_EQ(o.ads, "simulated");
}

// Each case pairs a command line with the complete error text, compared exactly, so a change of
// wording in the parser has to be repeated here. The limits are probed from just outside: 1000001
// seconds is one above the maximum, and the seed 99999999999999999999 has as many digits as 2^64 -
// 1 but is larger, so counting digits would not catch it.
TEST(LaunchOptionsTest, RefusesBadInput) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const std::string seconds = "--seconds needs a positive number of seconds up to 1000000, not ";
  // Needs a name of its own because the case keeps only a pointer to its characters. The expected
  // message quotes the first 40 letters and then "...", so a huge argument does not flood the log.
  const std::string long50k(50000, 'A');
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
      {{"--scene"}, "--scene needs a value"},
      {{"--report", ""}, "--report needs a value"},
      // A flag where a value should be is a missing value, not a file or scene of that name.
      {{"--report", "--autoplay"}, "--report needs a value"},
      {{"--autoplay-profile"}, "--autoplay-profile needs a value"},
      {{"--autoplay-profile", "expert"}, "--autoplay-profile: no bot profile \"expert\" (skilled, newcomer)"},
      {{"--scene", "--data-dir", "D"}, "--scene needs a value"},
      {{"--script", "--seconds", "2"}, "--script needs a value"},
      {{"--seconds", "0"}, seconds + "\"0\""},
      {{"--seconds", "-1"}, seconds + "\"-1\""},
      {{"--seconds", "2s"}, seconds + "\"2s\""},
      {{"--seconds", "inf"}, seconds + "\"inf\""},
      {{"--seconds", "nan"}, seconds + "\"nan\""},
      {{"--seconds", "1e300"}, seconds + "\"1e300\""},  // would never end
      {{"--seconds", "1000001"}, seconds + "\"1000001\""},
      {{"--seconds", "0x10"}, seconds + "\"0x10\""},  // was read as 16
      {{"--seconds", " 2"}, seconds + "\" 2\""},      // was accepted while "2 " was refused
      {{"--seconds", "2 "}, seconds + "\"2 \""},
      {{"--seconds", "+2"}, seconds + "\"+2\""},
      {{"--ads", "always"}, "--ads needs simulated, ready, unready, fail or off, not \"always\""},
      {{"--ads"}, "--ads needs a value"},
      {{"--versus-cpu", "fair"}, "--versus-cpu needs easy, normal or hard, not \"fair\""},
      {{"--versus-cpu"}, "--versus-cpu needs a value"},
      {{"--ads", "--headless"}, "--ads needs a value"},
      {{"--seed", "-3"}, "--seed needs a whole number 0 or more, not \"-3\""},
      {{"--seed", "99999999999999999999"}, "--seed needs a whole number 0 or more, not \"99999999999999999999\""},
      {{"--seed", " 3"}, "--seed needs a whole number 0 or more, not \" 3\""},
      // A 50,000-letter name overflowed the stack of the level-name match.
      {{"--scene", long50k.c_str()},
       "--scene needs a scene name (at most 128 letters, digits and _-. ), not \"" + long50k.substr(0, 40) + "...\""},
      {{"--scene", "../x"}, "--scene needs a scene name (at most 128 letters, digits and _-. ), not \"../x\""},
      // Headless, a looping bot would play for ever.
      {{"--headless", "--autoplay-loop"}, "--autoplay-loop in a headless run needs --seconds S"},
  };
  for (const Case& c : cases) {
    // Fresh options and a fresh error for each case, so that a message left by the previous one
    // cannot satisfy the check.
    app::LaunchOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// The loop option alone must switch the bot on. With a window it needs no limit; a headless run
// needs something that ends it, and both --seconds and --soak are accepted for that.
TEST(LaunchOptionsTest, TheLoopingBotIsTheBotThatPlaysOn) {
  const std::vector<const char*> runs[] = {{"--autoplay-loop"},
                                           {"--headless", "--autoplay-loop", "--seconds", "60"},
                                           {"--headless", "--autoplay-loop", "--soak", "100"}};
  for (const auto& args : runs) {
    app::LaunchOptions o;
    std::string error;
    ASSERT_TRUE(Parse(args, o, error)) << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.autoplayLoop);
  }
  // The reverse does not hold: plain --autoplay leaves looping off and takes the "skilled"
  // profile.
  app::LaunchOptions once;
  std::string error;
  ASSERT_TRUE(Parse({"--autoplay"}, once, error));
  EXPECT_FALSE(once.autoplayLoop);
  EXPECT_EQ(once.autoplayProfile, "skilled");
}

// Naming a profile is enough to turn the bot on, without --autoplay. The last check follows the
// name through GameLaunchOf, since a profile that was parsed but not passed on would have no
// effect.
TEST(LaunchOptionsTest, ABotProfileIsABotAndReachesTheGame) {
  const std::pair<const char*, const char*> cases[] = {{"newcomer", "newcomer"}, {"skilled", "skilled"}};
  for (const auto& [name, want] : cases) {
    app::LaunchOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--autoplay-profile", name}, o, error)) << error;
    EXPECT_TRUE(o.autoplay) << name;
    EXPECT_EQ(o.autoplayProfile, want);
    EXPECT_EQ(app::GameLaunchOf(o).autoplayProfile, want);
  }
}

TEST(LaunchOptionsTest, AcceptsPlainDecimalSeconds) {
  // The accepted side of the limits in RefusesBadInput: 1000000 is the maximum itself, and "20."
  // shows that digits after the point are optional. These values are all exact in binary, so
  // comparing doubles for equality works.
  const std::pair<const char*, double> cases[] = {{"2", 2}, {"0.25", 0.25}, {"20.", 20}, {"1000000", 1e6}};
  for (const auto& [text, want] : cases) {
    app::LaunchOptions o;
    std::string error;
    EXPECT_TRUE(Parse({"--seconds", text}, o, error)) << text << ": " << error;
    EXPECT_EQ(o.seconds, want) << text;
  }
}

TEST(LaunchOptionsTest, HooksSeeTheOptions) {
  auto seen = std::make_shared<std::vector<bool>>();  // the hook outlives this test
  // The hook holds the vector through its own shared pointer; a reference to a local would dangle
  // if hooks ran again later in the process.
  app::AddLaunchHook([seen](const app::LaunchOptions& o) { seen->push_back(o.autoplay); });
  app::LaunchOptions o;
  o.autoplay = true;
  app::RunLaunchHooks(o);
  // Exactly one entry: the hook ran once, and it saw the value set above.
  EXPECT_EQ(*seen, std::vector<bool>{true});
  // Running the hooks also makes these options the current ones, for code that asks later instead
  // of registering a hook.
  EXPECT_TRUE(app::CurrentLaunchOptions().autoplay);
}

}  // namespace
