// The game executable against a hostile tester: report destinations that are links, FIFOs and
// devices, a closed standard output, bad command lines, data files that are pipes or devices,
// a data folder another instance holds or that cannot be written, failed script steps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/game_app.h"
#include "engine/support/http_server.h"
#include "run_binary.h"

namespace integration {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReadFile;
using engine::testing::TempFolder;
using engine::testing::WriteFile;
using json = nlohmann::json;

// Builds the arguments for a short run of demo_automation with dir / "data" as its data folder.
// Runs given the same dir share that folder, so preferences, log and lock file carry over from one
// to the next. The run ends by itself after 0.2 s, which is why reports made with it say "seconds"
// as their exit.
std::vector<std::string> Headless(const TempFolder& dir, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--assets",        RepoAssets(), "--data-dir", dir / "data",
                                   "--scene",    "demo_automation", "--seconds",  "0.2"};
  // The extra arguments follow the fixed ones, so a script or report path can be added without
  // touching the scene or the run time.
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Runs a shell command line with the game as its first word; its exit status.
int Shell(const std::string& rest) {
  // Only the binary's path is quoted here. The rest goes to the shell as it is, so that
  // redirections in it work, and the caller must quote each path it puts there.
  const int status = std::system((ShellQuote(RAGBRAWL_BINARY) + " " + rest).c_str());
  // std::system returns a wait status, not an exit code. A game ended by a signal gives -1, which
  // no exit code (0 to 255) can equal, so every comparison against an expected code fails.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostileInputTest, ReportDestinationsThatAreNotPlainFilesStayAsTheyWere) {
  // One folder serves all four runs, so the search for leftovers at the end covers the successful
  // writes and the failed one alike.
  TempFolder dir;
  WriteFile(dir / "target.json", "old");
  fs::create_symlink(dir / "target.json", dir / "link.json");
  fs::create_symlink("/dev/null", dir / "null");  // a device, reached only through our own link
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");

  RunResult r = RunGame(Headless(dir, {"--report", dir / "link.json"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // symlink_status looks at the link itself. Had the game written a new file and renamed it over
  // link.json, a plain file would stand here and the target would still hold "old".
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.json")));
  EXPECT_EQ(json::parse(ReadFile(dir / "target.json"))["exit"], "seconds") << "the report went through the link";

  r = RunGame(Headless(dir, {"--report", dir / "null"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "null")));
  // This time the link is followed on purpose: what it leads to must still be the character
  // device, not a file that took its place.
  EXPECT_EQ(fs::status(dir / "null").type(), fs::file_type::character);

  // Opening a FIFO blocks until its other end is open too, so the reader needs a thread of its own
  // before the game starts. std::launch::async guarantees that; a deferred task would start only
  // at reader.get(), after the run it should be serving.
  auto reader = std::async(std::launch::async, [&] { return ReadFile(dir / "fifo"); });
  r = RunGame(Headless(dir, {"--report", dir / "fifo"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // get() returns once the reader has met the end of the stream, that is after the game closed its
  // end, so the parse sees the complete report.
  EXPECT_EQ(json::parse(reader.get())["exit"], "seconds") << "the reader got the report";
  EXPECT_EQ(fs::symlink_status(dir / "fifo").type(), fs::file_type::fifo);

  r = RunGame(Headless(dir, {"--report", dir / "folder"}));
  // A folder cannot be opened for writing, so the run must end with the general failure code and
  // give the reason after the path.
  EXPECT_EQ(r.exitCode, app::GameApp::kExitFailed);
  EXPECT_NE(r.err.find("cannot write the report " + (dir / "folder") + ": "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_directory(dir / "folder"));

  // A report written through a temporary file must not leave it behind, not even when the
  // destination refused it.
  for (const std::string& name : dir.Entries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(HostileInputTest, AReportToStandardOutputNeverLandsInTheLogFile) {
  TempFolder dir;
  // Standard error is redirected here for both runs, and each run adds its own treatment of
  // standard output. The ">" empties the error file first, so the second run's messages replace
  // those of the first.
  const std::string args = "--headless --assets " + ShellQuote(RepoAssets()) + " --data-dir " +
                           ShellQuote(dir / "data") + " --seconds 0.1 --report - 2> " + ShellQuote(dir / "err");
  // Closed: the log file would have taken its number and received the report.
  EXPECT_EQ(Shell(args + " >&-"), app::GameApp::kExitFailed);
  // "frames" in quotes is a key of the JSON report, so finding it in the log would mean that the
  // report was written there.
  const std::string log = ReadFile(dir / "data/log.txt");
  EXPECT_EQ(log.find("\"frames\""), std::string::npos) << log;
  EXPECT_NE(ReadFile(dir / "err").find("cannot write the report to standard output: it was closed"), std::string::npos)
      << ReadFile(dir / "err");
  // Redirected: the report is where standard output goes.
  EXPECT_EQ(Shell(args + " > " + ShellQuote(dir / "out")), 0) << ReadFile(dir / "err");
  // The parse throws if anything besides the report reached standard output, so this also checks
  // that no log line is mixed in with it.
  EXPECT_EQ(json::parse(ReadFile(dir / "out"))["exit"], "seconds");
  EXPECT_EQ(ReadFile(dir / "data/log.txt").find("\"frames\""), std::string::npos);
}

TEST(HostileInputTest, ABadCommandLineIsOneLineNamingTheProblem) {
  // Each case pairs arguments with the start of the expected message. In the first two a flag
  // stands where a value belongs and must not be taken as one. "0x10" would be 16 if read as
  // hexadecimal, and "1e300" is a finite number but far above the limit of 1000000.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--headless", "--report", "--autoplay"}, "ragbrawl: --report needs a value"},
      {{"--headless", "--scene", "--data-dir", "D"}, "ragbrawl: --scene needs a value"},
      {{"--headless", "--seconds", "0x10"}, "ragbrawl: --seconds needs a positive number of seconds up to 1000000"},
      {{"--headless", "--seconds", "1e300"}, "ragbrawl: --seconds needs a positive number of seconds up to 1000000"},
      {{"--frobnicate"}, "ragbrawl: unknown option \"--frobnicate\""},
  };
  for (const auto& [args, start] : cases) {
    TempFolder cwd;
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, app::GameApp::kExitStartup) << start;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with the message and nothing was printed before it.
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    // Exactly one newline means one finished line. The usage text would add more, yet the line
    // must still point the player to --help.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line, not the usage:\n" << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
  // The path is relative, so this looks in the test's own working directory.
  EXPECT_FALSE(fs::exists("--autoplay")) << "no file is named after the next flag";
}

// An assets folder of links to the real one, whose scenes we may replace.
struct LinkedAssets {
  TempFolder dir;
  // The three other folders are linked whole, but scenes is a real folder with one link per file.
  // That way a single scene can be taken out without changing the repository. A relative link
  // target is resolved from the link's own folder, so RepoAssets() has to be an absolute path for
  // these links to work.
  LinkedAssets() {
    for (const char* sub : {"fonts", "resources", "settings"}) fs::create_symlink(RepoAssets() + "/" + sub, dir / sub);
    fs::create_directory(dir / "scenes");
    for (const auto& e : fs::directory_iterator(RepoAssets() + "/scenes"))
      fs::create_symlink(e.path(), dir / ("scenes/" + e.path().filename().string()));
  }
  // Only takes the scene away: fs::remove deletes the link and leaves the file it points to. The
  // caller then puts something else at Scene(scene), or the scene stays missing.
  void Replace(const std::string& scene) { fs::remove(dir / ("scenes/" + scene + ".scene.json")); }
  // The same path that Replace clears. Call Replace first, since creating a link or a FIFO fails
  // where a name already exists.
  std::string Scene(const std::string& scene) const { return dir / ("scenes/" + scene + ".scene.json"); }
};

TEST(HostileInputTest, DataFilesThatArePipesOrDevicesAreRefusedAtOnce) {
  TempFolder dir;
  ASSERT_EQ(mkfifo((dir / "script.fifo").c_str(), 0644), 0);  // nobody writes it: reading it hung for ever
  LinkedAssets assets;
  assets.Replace("demo_render");
  fs::create_symlink("/dev/zero", assets.Scene("demo_render"));  // ate memory for seconds
  assets.Replace("demo_prefabs");
  ASSERT_EQ(mkfifo(assets.Scene("demo_prefabs").c_str(), 0644), 0);

  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::string data = dir / "data";
  const Case cases[] = {
      {{"--script", dir / "script.fifo"}, dir / "script.fifo" + ": /: cannot read the file: not a regular file"},
      {{"--script", "/dev/zero"}, "/dev/zero: /: cannot read the file: not a regular file"},  // was bad_alloc
      {{"--assets", assets.dir.str(), "--scene", "demo_render"},
       "scenes/demo_render.scene.json: /: cannot read the file: not a regular file"},
      {{"--assets", assets.dir.str(), "--scene", "demo_prefabs"},
       "scenes/demo_prefabs.scene.json: /: cannot read the file: not a regular file"},
  };
  for (const Case& c : cases) {
    // Headless() is not used here because it passes its own --assets and --scene, and two of the
    // cases bring theirs.
    std::vector<std::string> args = {"--headless", "--data-dir", data, "--seconds", "0.1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunGame(args);
    // The startup code shows that the file was refused before the run began. Had it been opened as
    // a FIFO without a writer or read as an endless device, RunGame would not have come back soon.
    EXPECT_EQ(r.exitCode, app::GameApp::kExitStartup) << c.error << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

TEST(HostileInputTest, FailedScriptStepsFailTheRun) {
  TempFolder dir;
  // Both steps are due at 0.05 s, inside the 0.2 s that Headless() gives the run, so each is tried
  // before the time is up.
  const std::pair<std::string, std::string> cases[] = {
      {R"([{"at": 0.05, "scene": "Atlantis"}])", "the scene \"Atlantis\" cannot be loaded"},
      {R"([{"at": 0.05, "click": "GUI_/panel/nothing"}])", "GUI_/panel/nothing"},
  };
  for (const auto& [script, message] : cases) {
    WriteFile(dir / "s.json", script);
    const RunResult r = RunGame(Headless(dir, {"--script", dir / "s.json", "--report", dir / "r.json"}));
    EXPECT_EQ(r.exitCode, app::GameApp::kExitScriptFailed) << script << "\n" << r.err;
    const json report = json::parse(ReadFile(dir / "r.json"));
    // The failure is counted but does not cut the run short: the exit reason is still the elapsed
    // time, and only the exit code tells that a step failed.
    EXPECT_EQ(report["failed_steps"], 1) << script;
    EXPECT_EQ(report["exit"], "seconds") << "the run went on to its end";
    bool reported = false;
    // The report may list other errors, so one matching entry is enough. That entry must have both
    // the prefix naming the time, step and script and the cause; the two spread over different
    // entries do not count.
    for (const auto& e : report["errors"])
      reported |= e.get<std::string>().starts_with("script step at 0.05 s (step 0 of " + dir / "s.json" + ": ") &&
                  e.get<std::string>().find(message) != std::string::npos;
    EXPECT_TRUE(reported) << report["errors"].dump();
  }
}

// Each folder lacks something no run can start without; the line names the folder and what it
// lacks, and the player's data folder (or one that does not exist yet) stays as it was.
TEST(HostileInputTest, AnAssetsFolderThatCannotStartARunLeavesTheDataFolderAlone) {
  TempFolder dir;
  // Each assets folder gets a little further than the one before: no settings, no list, a list
  // that does not parse, an empty list, and a list whose scenes have no files. "missing" is never
  // created.
  for (const char* sub : {"data", "empty", "nolist/scenes", "damaged/settings", "nothing/settings", "nomenu/settings"})
    fs::create_directories(dir / sub);
  // The comment line helps the comparison at the end notice a file that was loaded and saved
  // again, even with the same values.
  const std::string prefs = "// hand-written\n{\"version\": 1, \"ints\": {\"COIN\": 9}}";
  WriteFile(dir / "data/prefs.json", prefs);
  WriteFile(dir / "damaged/settings/build.json", R"({"scenes": [)");
  WriteFile(dir / "nothing/settings/build.json", R"({"scenes": []})");
  WriteFile(dir / "nomenu/settings/build.json", R"({"scenes": ["Menu", "Other"]})");
  // An empty scene means that --scene is left out, and the game then falls back on the first scene
  // of its build list. "nomenu" is tried both ways: without a scene the message speaks of "Menu",
  // with "Other" it speaks of that one.
  struct Case {
    std::string assets, scene, error;
  };
  // For the case "empty" the whole line reads "cannot start from the assets folder", then the
  // temporary folder's path, then "/empty: it has no settings/build.json".
  const std::string head = "cannot start from the assets folder " + dir.str() + "/";
  const Case cases[] = {
      {"missing", "", "there is no assets folder at " + dir / "missing" + " (give one with --assets DIR)"},
      {"empty", "", head + "empty: it has no settings/build.json"},
      {"nolist", "", head + "nolist: it has no settings/build.json"},
      {"damaged", "", head + "damaged: settings/build.json has errors (above)"},
      {"nothing", "", head + "nothing: settings/build.json lists no scene"},
      {"nomenu", "",
       head + "nomenu: it has no scenes/Menu.scene.json for the scene \"Menu\", the first of its build list"},
      {"nomenu", "Other", head + "nomenu: it has no scenes/Other.scene.json for the scene \"Other\""},
  };
  for (const Case& c : cases) {
    // Each case runs twice: once on a data folder that holds preferences, once on one that does
    // not exist and must not be created.
    for (const std::string& data : {dir / "data", dir / "fresh"}) {
      std::vector<std::string> args = {"--headless", "--assets",  dir / c.assets, "--data-dir",
                                       data,         "--seconds", "0.1"};
      if (!c.scene.empty()) args.insert(args.end(), {"--scene", c.scene});
      const RunResult r = RunGame(args);
      EXPECT_EQ(r.exitCode, app::GameApp::kExitStartup) << c.error << "\n" << r.err;
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
    // Comparing the complete listing also catches a stray file of a name nobody thought of, which
    // separate checks for a lock or a log would miss.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "data")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"}) << "no lock, log or rewrite: " << c.assets;
    EXPECT_EQ(ReadFile(dir / "data/prefs.json"), prefs) << c.assets;
    EXPECT_FALSE(fs::exists(dir / "fresh")) << c.assets;
  }
}

TEST(HostileInputTest, AFolderAnotherInstanceHoldsIsNotWritten) {
  TempFolder dir;
  fs::create_directory(dir / "data");
  const std::string prefs = R"({"version": 1, "ints": {"COIN": 7}})";
  WriteFile(dir / "data/prefs.json", prefs);
  // A flock lasts while its open file description does, whatever becomes of the name on disk. The
  // test therefore keeps this descriptor open through the first run, and the lock file is still
  // there for the second.
  const int lock = open((dir / "data/instance.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);  // as a running game holds it
  RunResult r = RunGame(Headless(dir, {"--report", dir / "r.json"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("another instance of the game holds the data folder " + (dir / "data")), std::string::npos)
      << r.err;
  // 7 is the balance written above, so the held folder was read although nothing in it may be
  // changed.
  EXPECT_EQ(json::parse(ReadFile(dir / "r.json"))["prefs"]["COIN"], 7) << "its preferences were read";
  EXPECT_EQ(ReadFile(dir / "data/prefs.json"), prefs);
  EXPECT_FALSE(fs::exists(dir / "data/log.txt"));
  // Closing the descriptor releases the lock but leaves instance.lock in the folder. The next run
  // shows that a leftover lock file does not count as another instance.
  close(lock);

  r = RunGame(Headless(dir, {}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("another instance"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir / "data/log.txt")) << "free again: the folder is used";
}

TEST(HostileInputTest, TwoInstancesAtOnceNeverFailASaveNorLeaveAnEmptyFile) {
  TempFolder dir;
  // The data folder is kept between the pairs, so later ones start on what earlier ones saved.
  // Which game gets the folder first is left to chance, and repeating the race gives a collision
  // several opportunities.
  for (int pair = 0; pair < 6; ++pair) {
    // RunGame waits for its game to end, so the first one needs another thread for the two to
    // overlap.
    auto first = std::async(std::launch::async, [&] { return RunGame(Headless(dir, {})); });
    const RunResult second = RunGame(Headless(dir, {}));
    // Both games have ended from here on, so the preferences are not read while one of them may
    // still be saving.
    const RunResult one = first.get();
    // Either game may have been the one that held the folder, so both are held to the same rules.
    for (const RunResult* r : {&one, &second}) {
      EXPECT_EQ(r->exitCode, 0) << r->err;
      EXPECT_EQ(r->err.find("cannot save"), std::string::npos) << r->err;
    }
    // parse throws on an empty or half-written file, which is how a save that collided with
    // another would show.
    EXPECT_NO_THROW(json::parse(ReadFile(dir / "data/prefs.json"))) << ReadFile(dir / "data/prefs.json");
  }
}

TEST(HostileInputTest, AReadOnlyFolderIsReadAndNeverReplacedByASharedOne) {
  TempFolder dir;
  fs::create_directory(dir / "data");
  const std::string prefs = R"({"version": 1, "ints": {"COIN": 40}})";
  WriteFile(dir / "data/prefs.json", prefs);
  // Read-only for the game alone: a bind mount in a mount namespace of its own.
  const std::string game = ShellQuote(RAGBRAWL_BINARY);
  // Permission bits do not stop a process with root's rights, and mounting usually needs those
  // rights; a read-only mount refuses writes even then. The "&&" starts the game only if the mount
  // worked. The report and the error file lie outside the mounted folder and stay writable.
  const std::string inner = "mount --bind -o ro " + ShellQuote(dir / "data") + " " + ShellQuote(dir / "data") + " && " +
                            game + " --headless --assets " + ShellQuote(RepoAssets()) + " --data-dir " +
                            ShellQuote(dir / "data") + " --scene demo_automation --seconds 0.1 --report " +
                            ShellQuote(dir / "r.json") + " 2> " + ShellQuote(dir / "err");
  // The paths inside are quoted already, and the whole command is quoted once more to reach sh -c
  // as a single argument. Messages of unshare and mount are dropped, while the game's own go to
  // the error file named inside.
  const int status = std::system(("unshare -m sh -c " + ShellQuote(inner) + " 2>/dev/null").c_str());
  // The shell creates this file when it launches the game, so its absence means that the namespace
  // or the mount was refused. That is a limit of the machine, so the test is skipped instead of
  // failed.
  if (!fs::exists(dir / "err")) GTEST_SKIP() << "this machine cannot make a read-only mount for a test";
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadFile(dir / "err");
  const std::string err = ReadFile(dir / "err");
  EXPECT_NE(err.find("data folder " + (dir / "data") + " is read-only"), std::string::npos) << err;
  // The player's own folder can still be read, so the messages must not speak of a folder under
  // /tmp in its place.
  EXPECT_EQ(err.find("/tmp/ragbrawl-0 "), std::string::npos) << err;
  // "/" binds tighter than "+", so dir / "data/prefs.json" becomes a full path before the text
  // around it is joined on. The same holds for the other messages built this way.
  EXPECT_NE(err.find("not saving to " + dir / "data/prefs.json" +
                     " (the folder is read-only); this run's changes are kept in memory only"),
            std::string::npos)
      << err;
  const json report = json::parse(ReadFile(dir / "r.json"));
  EXPECT_EQ(report["prefs"]["COIN"], 40) << "the preferences of the read-only folder";
  EXPECT_EQ(ReadFile(dir / "data/prefs.json"), prefs);
}

// A data folder on a file system with no room left (a small memory file system, filled): every
// save fails with ENOSPC, the file saved before stays whole, and the run says so once.
TEST(HostileInputTest, AFullDataFolderKeepsTheSavedFileAndSaysSoOnce) {
  TempFolder dir;
  fs::create_directory(dir / "data");
  const std::string prefs = R"({"version": 1, "ints": {"COIN": 40}})";
  const std::string data = ShellQuote(dir / "data");
  // The order matters. The memory file system hides whatever was in the folder, so the preferences
  // are written after the mount, and the filler after them. The filler asks for 1000000 bytes
  // where 64k fit, so head fails by design and "true" keeps the chain going. The file system
  // vanishes with its namespace, so the preferences are copied out at the end.
  const std::string inner =
      "mount -t tmpfs -o size=64k tmpfs " + data + " && printf %s " + ShellQuote(prefs) + " > " + data +
      "/prefs.json && { head -c 1000000 /dev/zero > " + data + "/fill 2>/dev/null; true; } && " +
      ShellQuote(RAGBRAWL_BINARY) + " --headless --assets " + ShellQuote(RepoAssets()) + " --data-dir " + data +
      " --seconds 3 --report " + ShellQuote(dir / "r.json") + " 2> " + ShellQuote(dir / "err") + "; echo $? > " +
      ShellQuote(dir / "status") + "; cp " + data + "/prefs.json " + ShellQuote(dir / "prefs.after");
  // The result is ignored because it would be that of the final cp; the game's exit code is kept
  // in the status file.
  std::system(("unshare -m sh -c " + ShellQuote(inner) + " 2>/dev/null").c_str());
  if (!fs::exists(dir / "err")) GTEST_SKIP() << "this machine cannot mount a small file system for a test";
  const std::string err = ReadFile(dir / "err");
  // The log lost its lines: that alone fails the run (the saves are told once and fail nothing).
  EXPECT_EQ(ReadFile(dir / "status"), "1\n") << err;
  EXPECT_NE(err.find("error: cannot write the log file " + dir / "data/log.txt: No space left on device"),
            std::string::npos)
      << err;
  // Each search resumes one character after the last hit, so every occurrence is counted once.
  // Finding the text alone would not do: a message repeated at each attempt to save has to fail
  // the test.
  size_t told = 0;
  for (size_t at = err.find("cannot save"); at != std::string::npos; at = err.find("cannot save", at + 1)) ++told;
  EXPECT_EQ(told, 1u) << err;
  EXPECT_NE(err.find("cannot save " + dir / "data/prefs.json"), std::string::npos) << err;
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
  // This is the copy taken inside the namespace after the game ended. The folder as seen from here
  // never held the file.
  EXPECT_EQ(ReadFile(dir / "prefs.after"), prefs) << "the file saved before is whole";
  const json report = json::parse(ReadFile(dir / "r.json"));
  // The saved file has the single key COIN, so more than one key in the report means that keys
  // were set during the run even though they could not be saved.
  EXPECT_GT(report["prefs"].size(), 1u) << "the menu's first-run keys were kept in memory: " << report["prefs"].dump();
  EXPECT_EQ(report["exit"], "seconds");
}

// A battle recorded with --record on a full data folder: the last battle cannot be kept there,
// which is told once; the recording asked for is written and plays back. (The log file fails
// the run.)
TEST(HostileInputTest, AFullDataFolderCostsNoRecordingAskedFor) {
  TempFolder dir;
  fs::create_directory(dir / "data");
  const std::string data = ShellQuote(dir / "data");
  // Only the data folder is full. The recording goes beside it on the ordinary file system, so a
  // failure to keep the last battle must not spoil the file named with --record.
  const std::string inner = "mount -t tmpfs -o size=64k tmpfs " + data + " && { head -c 1000000 /dev/zero > " + data +
                            "/fill 2>/dev/null; true; } && " + ShellQuote(RAGBRAWL_BINARY) + " --headless --assets " +
                            ShellQuote(RepoAssets()) + " --data-dir " + data +
                            " --scene Classic_1 --autoplay --seed 3 --seconds 2 --record " +
                            ShellQuote(dir / "battle.rbr") + " 2> " + ShellQuote(dir / "err") + "; echo $? > " +
                            ShellQuote(dir / "status");
  std::system(("unshare -m sh -c " + ShellQuote(inner) + " 2>/dev/null").c_str());
  if (!fs::exists(dir / "err")) GTEST_SKIP() << "this machine cannot mount a small file system for a test";
  const std::string err = ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "status"), "1\n") << "the log file could not be written: " << err;
  EXPECT_EQ(err.find("cannot write the replay"), std::string::npos) << err;
  const std::string told = "error: the last battle's replay: cannot keep it in " + dir / "data/replays/last.rbr";
  // The position is kept so that the reason is looked for after this message; the log file's own
  // "No space left on device" earlier in the output does not count. If the message is absent, the
  // position is npos and the search for the reason fails as well.
  const size_t at = err.find(told);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_NE(err.find("No space left on device", at), std::string::npos) << err;
  EXPECT_EQ(err.find(told, at + 1), std::string::npos) << "told once: " << err;
  // Playback gets a data folder of its own and draws on the recording file alone. Exit code 0
  // means that the recording could be read and played to its end.
  const RunResult played =
      RunGame({"--headless", "--replay", dir / "battle.rbr", "--assets", RepoAssets(), "--data-dir", dir / "other"});
  EXPECT_EQ(played.exitCode, 0) << "the recording asked for is whole: " << played.err;
}

// A read-only data folder under a scene that takes a screenshot every half second, and a
// script that asks for one: the shots that cannot be saved are told once with the reason, the
// script's step fails (it was not saved), the run goes on to its end, and the shot and the
// preferences saved before are as they were.
TEST(HostileInputTest, AReadOnlyFolderTellsFailedScreenshotsOnceAndKeepsWhatWasSaved) {
  TempFolder dir;
  // Both folders exist before the mount makes them read-only, so what fails is saving the picture,
  // not creating a folder for it.
  fs::create_directories(dir / "data/ScreenshotFolder");
  fs::create_directories(dir / "data/screenshots");
  const std::string prefs = R"({"version": 1, "ints": {"COIN": 40}})";
  WriteFile(dir / "data/prefs.json", prefs);
  // Plain text instead of a picture: any shot written over it would change the content compared at
  // the end.
  WriteFile(dir / "data/ScreenshotFolder/0030 shot.png", "an earlier shot");
  // At 0.2 s this comes before the first of the scene's half-second shots, so the one line told
  // about failed screenshots names proof.png.
  WriteFile(dir / "s.json", R"([{"at": 0.2, "screenshot": "proof"}])");
  const std::string data = ShellQuote(dir / "data");
  const std::string inner = "mount --bind -o ro " + data + " " + data + " && " + ShellQuote(RAGBRAWL_BINARY) +
                            " --headless --assets " + ShellQuote(RepoAssets()) + " --data-dir " + data +
                            " --scene demo_render --seconds 2 --script " + ShellQuote(dir / "s.json") + " --report " +
                            ShellQuote(dir / "r.json") + " 2> " + ShellQuote(dir / "err") + "; echo $? > " +
                            ShellQuote(dir / "status");
  std::system(("unshare -m sh -c " + ShellQuote(inner) + " 2>/dev/null").c_str());
  if (!fs::exists(dir / "err")) GTEST_SKIP() << "this machine cannot make a read-only mount for a test";
  const std::string err = ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "status"), std::to_string(app::GameApp::kExitScriptFailed) + "\n") << err;
  const std::string proof = dir / "data/screenshots/proof.png";
  // Counts the general screenshot line only. The failed step has a line of its own with a
  // different beginning, which is looked for separately.
  size_t told = 0;
  for (size_t at = err.find("error: screenshots: "); at != std::string::npos;
       at = err.find("error: screenshots: ", at + 1))
    ++told;
  EXPECT_EQ(told, 1u) << "one line for every failed shot: " << err;
  EXPECT_NE(err.find("error: screenshots: cannot save " + proof + ": Read-only file system"), std::string::npos) << err;
  EXPECT_NE(err.find("(step 0 of " + dir / "s.json" + ": screenshot \"proof\") failed: cannot save " + proof +
                     ": Read-only file system"),
            std::string::npos)
      << err;
  const json report = json::parse(ReadFile(dir / "r.json"));
  EXPECT_EQ(report["exit"], "seconds") << "the run went on to its end";
  EXPECT_EQ(report["failed_steps"], 1);
  // An assertion that stops the test, because the checks below index the first step and must not
  // reach into an empty list.
  ASSERT_EQ(report["steps"].size(), 1u);
  EXPECT_EQ(report["steps"][0]["ok"], false) << "the step's own record says it failed, and why";
  EXPECT_NE(report["steps"][0]["message"].get<std::string>().find("Read-only file system"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "data/ScreenshotFolder/0030 shot.png"), "an earlier shot");
  EXPECT_EQ(ReadFile(dir / "data/prefs.json"), prefs);
}

// The menu's internet check sent to a server that takes the request and never answers: the
// frames go on, the run ends when it was told to, and the exit does not wait out the request's
// ten-second timeout (the request runs on a worker thread, which an exit stops).
TEST(HostileInputTest, AWebRequestThatNeverAnswersHoldsNeitherTheFramesNorTheExit) {
  engine::testing::HttpServer server;
  server.Set("/hang", {200, "", true});
  TempFolder assets;  // the real assets as links, but for one prefab
  // Folders are made for real and only files are linked, so one prefab deep in the tree can be
  // swapped. The iterator visits a folder before its contents, so the parent of each link already
  // exists.
  for (const auto& e : fs::recursive_directory_iterator(RepoAssets())) {
    const fs::path to = assets.path() / fs::relative(e.path(), RepoAssets());
    if (e.is_directory()) fs::create_directories(to);
    else fs::create_symlink(e.path(), to);
  }
  const std::string prefab = assets / "resources/Platform/HomeRewards.prefab.json";
  // The text is read through the link before the link is removed. Writing without removing it
  // first would go through to the repository's own prefab.
  std::string text = ReadFile(prefab);
  const std::string address = "https://example.com/";
  const size_t at = text.find(address);
  ASSERT_NE(at, std::string::npos) << "the menu's leaderboard checks the internet at " << address;
  // Replaces the first occurrence only, and the assertion above guarantees that there is one:
  // replace throws when given npos as its position.
  text.replace(at, address.size(), server.Url("/hang"));
  fs::remove(prefab);
  WriteFile(prefab, text);

  TempFolder dir;
  // The steady clock is not affected by changes to the system time, so the measured duration
  // cannot jump.
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = RunGame({"--headless", "--assets", assets.str(), "--data-dir", dir / "data", "--seconds", "3",
                               "--report", dir / "r.json"});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Without this check the test would pass for nothing if the menu never sent a request, for then
  // there would be nothing to wait for.
  EXPECT_EQ(server.Hits("/hang"), 1) << "the check was sent, and never answered";
  const json report = json::parse(ReadFile(dir / "r.json"));
  EXPECT_EQ(report["exit"], "seconds");
  // Three seconds at sixty frames a second are 180 frames; 170 leaves a little room and still
  // rules out a stall of any length that matters.
  EXPECT_GE(report["frames"].get<int>(), 170) << "three seconds of frames while the request hung";
  EXPECT_LT(wall, 10) << "the run waited for the request: a guard against a hang, not a timing check";
}

// A battle won in a read-only data folder and saved from the end panel: the button says NOT
// SAVED, a warning names the file and why, and the run (and its --record file) is unharmed.
TEST(HostileInputTest, AReplaySavedIntoAReadOnlyFolderSaysNotSaved) {
  TempFolder dir;
  fs::create_directories(dir / "data/replays");
  const std::string prefs = R"({"floats": {"GAMESPEED": 0.6},
      "ints": {"COIN": 100, "BOOSTER_KILL": 1, "Classic1": 4, "Classicunlocked": 1, "FirstTimePlayGame": 1,
               "NEVERSHOWAGAIN": 1}, "strings": {}, "version": 1})";
  WriteFile(dir / "data/prefs.json", prefs);
  // The times belong to this scene played with seed 4: the battle must be running at 5.6 s and the
  // end panel open by 9.0 s. Changing the seed or the length of the opening may mean setting them
  // again. NOT SAVED then has two seconds to appear.
  WriteFile(dir / "win.json", R"([
      {"at": 1.0, "click": "GUI_/panelMission/Card/btnStart"},
      {"at": 5.6, "click": "GUI_/Canvas/btnPause"},
      {"at": 6.0, "click": "GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT"},
      {"at": 9.0, "click": "GUI_/panelEndgame/Card/Replay/btnSave"},
      {"wait_text": "NOT SAVED", "timeout": 2},
      {"quit": true}])");
  const std::string data = ShellQuote(dir / "data");
  // The recording, the report and the error file are outside the read-only folder, so the save
  // from the end panel is the replay that has to fail.
  const std::string inner = "mount --bind -o ro " + data + " " + data + " && " + ShellQuote(RAGBRAWL_BINARY) +
                            " --headless --assets " + ShellQuote(RepoAssets()) + " --data-dir " + data +
                            " --scene Classic_1 --seed 4 --seconds 20 --script " + ShellQuote(dir / "win.json") +
                            " --record " + ShellQuote(dir / "whole.rbr") + " --report " + ShellQuote(dir / "r.json") +
                            " 2> " + ShellQuote(dir / "err") + "; echo $? > " + ShellQuote(dir / "status");
  std::system(("unshare -m sh -c " + ShellQuote(inner) + " 2>/dev/null").c_str());
  if (!fs::exists(dir / "err")) GTEST_SKIP() << "this machine cannot make a read-only mount for a test";
  const std::string err = ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "status"), "0\n") << "every step held, NOT SAVED shown among them: " << err;
  EXPECT_NE(
      err.find("warning: the replay was not saved: cannot write the replay " + dir / "data/replays/Classic_1 1.rbr"),
      std::string::npos)
      << err;
  EXPECT_NE(err.find("Read-only file system"), std::string::npos) << err;
  const json report = json::parse(ReadFile(dir / "r.json"));
  EXPECT_EQ(report["result"], "win");
  EXPECT_EQ(report["exit"], "quit");
  // Nothing may be left of the attempt, not even an empty or partial file.
  EXPECT_TRUE(fs::is_empty(dir / "data/replays"));
  EXPECT_EQ(ReadFile(dir / "data/prefs.json"), prefs);
  const RunResult played =
      RunGame({"--headless", "--replay", dir / "whole.rbr", "--assets", RepoAssets(), "--data-dir", dir / "other"});
  EXPECT_EQ(played.exitCode, 0) << "the recording asked for is whole: " << played.err;
}

// A replays folder that is read-only (the data folder is not): the menu's delete keeps the file,
// the row says NOT DELETED and a warning names the file and why.
TEST(HostileInputTest, AReplayDeletedFromAReadOnlyFolderIsKeptAndTheRowSaysSo) {
  TempFolder dir;
  fs::create_directories(dir / "data/replays");
  WriteFile(dir / "data/prefs.json", R"({"ints": {"Classicunlocked": 1, "FirstTimePlayGame": 1, "NEVERSHOWAGAIN": 1},
      "version": 1})");
  // Two lines are enough for the file to get a row in the menu. It is the only replay in the
  // folder, so the script finds it at Row0.
  WriteFile(dir / "data/replays/duel.rbr", "ragbrawl-replay 2\nbuild x\n");
  WriteFile(dir / "delete.json", R"([
      {"at": 1.5, "click": "GUI_/GUIStart/btnReplays"},
      {"click": "GUI_/GUIReplays/Box/Row0/btnDelete"},
      {"click": "GUI_/GUIReplays/Box/Row0/Confirm/btnYes"},
      {"wait_text": "NOT DELETED", "timeout": 2},
      {"quit": true}])");
  // Removing a file needs write access to the folder that holds it, so mounting replays alone
  // read-only blocks the deletion while the data folder around it stays writable.
  const std::string replays = ShellQuote(dir / "data/replays");
  const std::string inner = "mount --bind -o ro " + replays + " " + replays + " && " + ShellQuote(RAGBRAWL_BINARY) +
                            " --headless --assets " + ShellQuote(RepoAssets()) + " --data-dir " +
                            ShellQuote(dir / "data") + " --seconds 10 --script " + ShellQuote(dir / "delete.json") +
                            " 2> " + ShellQuote(dir / "err") + "; echo $? > " + ShellQuote(dir / "status");
  std::system(("unshare -m sh -c " + ShellQuote(inner) + " 2>/dev/null").c_str());
  if (!fs::exists(dir / "err")) GTEST_SKIP() << "this machine cannot make a read-only mount for a test";
  const std::string err = ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "status"), "0\n") << "every step held, NOT DELETED shown among them: " << err;
  EXPECT_NE(err.find("warning: the replay was not deleted: cannot delete the replay " + dir / "data/replays/duel.rbr" +
                     ": Read-only file system"),
            std::string::npos)
      << err;
  EXPECT_EQ(ReadFile(dir / "data/replays/duel.rbr"), "ragbrawl-replay 2\nbuild x\n");
}

// Output files that cannot take what is written: the run says which file and why in an error
// line and exits 1, and a file cut short keeps whole lines only (a line was cut mid-way).
TEST(HostileInputTest, OutputsThatCannotBeWrittenFailTheRunWithALine) {
  TempFolder dir;
  fs::create_directories(dir / "logged");
  // /dev/full can be opened like any file but refuses every write with "No space left on device",
  // so the error comes while writing and not when the log is opened.
  fs::create_symlink("/dev/full", dir / "logged/log.txt");
  // The trailing space matters: each case appends its remaining options directly to this text.
  const std::string run = ShellQuote(RAGBRAWL_BINARY) + " --headless --assets " + ShellQuote(RepoAssets()) +
                          " --scene Classic_1 --autoplay --seconds 20 ";
  // "what" labels the case when a check fails, "command" is a complete shell line, and "says" is
  // text that must appear in the error output.
  const struct {
    const char* what;
    std::string command;
    std::string says;
  } cases[] = {
      {"a timeline on /dev/full", run + "--data-dir " + ShellQuote(dir / "d1") + " --timeline /dev/full",
       "error: cannot write the timeline /dev/full: No space left on device"},
      // 2 kB for any file: the timeline's third line or so is cut (SIGXFSZ ignored: a short write).
      {"a timeline cut short",
       "trap '' XFSZ; ulimit -f 4; " + run + "--data-dir /dev/null/none --timeline " + ShellQuote(dir / "t.jsonl"),
       "error: cannot write the timeline " + dir / "t.jsonl: File too large"},
      {"a log file on /dev/full", run + "--data-dir " + ShellQuote(dir / "logged"),
       "error: cannot write the log file " + dir / "logged/log.txt: No space left on device"},
      {"a record on /dev/full", run + "--data-dir " + ShellQuote(dir / "d2") + " --record /dev/full",
       "error: cannot write the replay /dev/full"},
      {"a report on /dev/full", run + "--data-dir " + ShellQuote(dir / "d3") + " --report /dev/full",
       "error: cannot write the report /dev/full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The inner sh takes the whole command as one argument, so the trap and the file size limit of
    // one case end with it and do not reach the next. The error file is started anew for each
    // case.
    const int status = std::system(("sh -c " + ShellQuote(c.command) + " 2> " + ShellQuote(dir / "err")).c_str());
    const std::string err = ReadFile(dir / "err");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, app::GameApp::kExitFailed) << err;
    // Twenty seconds of battle can log a great deal, so a failed check prints only the first 2000
    // characters.
    EXPECT_NE(err.find(c.says), std::string::npos) << err.substr(0, 2000);
  }
  // Left by the case with the size limit; none of the others names this path.
  const std::string cut = ReadFile(dir / "t.jsonl");
  // back() on an empty string is undefined, so the test has to stop here if nothing was written.
  ASSERT_FALSE(cut.empty());
  // ulimit -f counts blocks of 512 bytes in a POSIX sh, so 4 blocks are 2048 bytes. The file can
  // be shorter, since the line that did not fit must be gone completely.
  EXPECT_LE(cut.size(), 2048u);
  EXPECT_EQ(cut.back(), '\n') << "no line cut mid-way";
  std::istringstream lines(cut);
  // accept only tells whether the line parses and does not throw, so each broken line is reported
  // and the loop goes on.
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(json::accept(line)) << line;
}

// SIGTERM, SIGHUP and SIGINT end a headless run as a quit would: the recording and the report
// are written, and the recording plays back.
TEST(HostileInputTest, StopSignalsEndAHeadlessRunWithItsRecordAndReport) {
  TempFolder dir;
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(name);
    // Each signal has its own three files, so a recording or report left by an earlier round
    // cannot stand in for one that was not written.
    const std::string record = dir / (std::string(name) + ".rbr"), report = dir / (std::string(name) + ".json"),
                      timeline = dir / (std::string(name) + ".jsonl");
    // StartGame hands back the process id while the game is still running, unlike RunGame, which
    // returns after its end. A million seconds is the most that --seconds accepts, so only the
    // signal ends this run.
    const pid_t pid = StartGame(
        {"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene", "Classic_1", "--autoplay-loop",
         "--seconds", "1000000", "--record", record, "--report", report, "--timeline", timeline},
        "/dev/null", dir / "err");
    // This must stop the test: kill with 0 or -1 as its target would signal a whole group of
    // processes, the test among them.
    ASSERT_GT(pid, 0);
    // Killed while it plays: once the timeline shows a few seconds of the battle.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for the timeline to grow instead of sleeping for a fixed time, so a slow machine still
    // gets into the battle. After 60 seconds the signal is sent anyway and the checks below
    // decide.
    while (ReadFile(timeline).size() < 4000 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::kill(pid, signal), 0);
    int status = 0;
    // Collects the ended game, so that no zombie remains, and fills in the wait status that the
    // next checks take apart.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "not killed by the signal";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadFile(dir / "err").substr(0, 2000);
    // The report gives the signal's name as the reason for the exit, where a timed run would say
    // "seconds".
    EXPECT_EQ(json::parse(ReadFile(report))["exit"], name);
    const RunResult played =
        RunGame({"--headless", "--replay", record, "--assets", RepoAssets(), "--data-dir", dir / "other"});
    EXPECT_EQ(played.exitCode, 0) << played.err.substr(0, 2000);
  }
}

// A balance at the largest count takes a won battle's coins and stays there (it wrapped to a
// negative balance, which was saved).
TEST(HostileInputTest, AWinOnTheLargestBalanceKeepsIt) {
  TempFolder dir;
  fs::create_directories(dir / "data");
  // 2147483647 is the largest 32-bit signed integer, so even one more coin does not fit.
  WriteFile(dir / "data/prefs.json", R"({"version": 1, "ints": {"COIN": 2147483647, "FirstTimePlayGame": 1}})");
  const RunResult r =
      RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene", "Classic_1", "--autoplay",
               "--seed", "2", "--seconds", "60", "--report", dir / "r.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  const json report = json::parse(ReadFile(dir / "r.json"));
  // The battle has to be won, or no coins would be added and the balance checks below would prove
  // nothing. If a change to the fighting makes the bot lose with this seed, choose another one
  // that wins.
  ASSERT_EQ(report["result"], "win") << "the bot wins Classic_1 with seed 2";
  EXPECT_EQ(report["coins"], 2147483647);
  // The saved file is checked as well as the report, since it is the balance that the next run
  // loads.
  EXPECT_EQ(json::parse(ReadFile(dir / "data/prefs.json"))["ints"]["COIN"], 2147483647);
}

}  // namespace
}  // namespace integration
