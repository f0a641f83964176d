/*
 * Checks which folder ResolveDataFolder picks for an application's data, and that the folder
 * exists afterwards. A table of cases sets the command-line folder and three environment variables
 * and expects the first usable source to win, in silence. Two separate tests cover a relative
 * command-line folder and one that can't be created, where a temporary folder is used and an error
 * logged. The environment, the working directory and the application's identity are shared by the
 * whole process, so each test sets what it needs before it resolves.
 */
#include "engine/files/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/debug.h"
#include "engine/support/scoped_app_identity.h"
#include "engine/support/scoped_env.h"
#include "engine/support/temp_folder.h"

namespace engine {
namespace {

using ::engine::testing::ScopedAppIdentity;
using ::engine::testing::ScopedEnv;

namespace fs = std::filesystem;
using testing::TempFolder;

// The folder's names come from the application's identity: a test one here.
struct FolderCase {
  // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  std::string commandLine;                                // relative to the test folder unless empty
  // No value and an empty string are different inputs here: the variable is absent, or present but
  // empty. Both must lead to the next source.
  std::optional<std::string> appData, xdgDataHome, home;  // same
  std::string expected;                                   // relative to the test folder
};

class DataFolderChoiceTest : public ::testing::TestWithParam<FolderCase> {};

// Places a value inside the test folder. Missing and empty values pass through as they are,
// because joining them would make a real path and the case would no longer test an empty variable.
std::optional<std::string> Under(const TempFolder& dir, const std::optional<std::string>& rel) {
  if (!rel || rel->empty()) return rel;
  return dir / *rel;
}

TEST_P(DataFolderChoiceTest, PicksTheFirstGivenSourceAndCreatesIt) {
  const FolderCase& c = GetParam();
  TempFolder dir;
  ScopedAppIdentity identity({"Sample Game", "samplegame"});
  ScopedEnv data("SAMPLEGAME_DATA", Under(dir, c.appData));
  // The word "relative" is a marker that skips the prefix, so the variable really holds a relative
  // path. The XDG rules tell programs to ignore such a value, hence the fall to HOME.
  ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome == "relative" ? c.xdgDataHome : Under(dir, c.xdgDataHome));
  ScopedEnv home("HOME", Under(dir, c.home));
  Debug::Capture log;
  const std::string got = ResolveDataFolder(c.commandLine.empty() ? "" : dir / c.commandLine);
  EXPECT_EQ(got, dir / c.expected);
  EXPECT_TRUE(fs::is_directory(got));
  EXPECT_TRUE(log.lines().empty());
}

// Rows also fill in sources of lower rank, so a wrong order gives a wrong folder. The
// application's name is added below XDG_DATA_HOME and HOME only: "xdg" becomes xdg/samplegame,
// while "env/x" is used as given.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderChoiceTest,
    ::testing::Values(FolderCase{"command_line_first", "cmd/a/b", "env", "xdg", "home", "cmd/a/b"},
                      FolderCase{"then_the_app_data_variable", "", "env/x", "xdg", "home", "env/x"},
                      FolderCase{"then_xdg_data_home", "", std::nullopt, "xdg", "home", "xdg/samplegame"},
                      FolderCase{"empty_variables_are_unset", "", "", "", "home", "home/.local/share/samplegame"},
                      FolderCase{"relative_xdg_is_ignored", "", std::nullopt, "relative", "home",
                                 "home/.local/share/samplegame"},
                      FolderCase{"then_home", "", std::nullopt, std::nullopt, "home", "home/.local/share/samplegame"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, RelativeCommandLineFolderBecomesAbsolute) {
  TempFolder dir;
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  const std::string got = ResolveDataFolder("./rel/../data");
  // The old working directory is put back before the checks and before the test folder goes away,
  // so later tests don't start in a deleted one.
  fs::current_path(old);
  EXPECT_EQ(got, dir / "data");
  EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST(DataFolderTest, AFolderThatCannotBeCreatedFallsBackToATemporaryOne) {
  TempFolder dir;
  // A folder can't be made below a regular file, whoever runs the test; taking away write
  // permission would not stop root.
  testing::WriteFile(dir / "file", "x");
  const std::string wanted = dir / "file/data";
  Debug::Capture log;
  ScopedAppIdentity identity({"Sample Game", "samplegame"});
  const std::string got = ResolveDataFolder(wanted);
  EXPECT_NE(got, wanted);
  EXPECT_TRUE(fs::is_directory(got));
  // rfind with position 0 is a prefix test: the name has to start with the application's name and
  // the user's id, and the rest is left open.
  EXPECT_EQ(fs::path(got).filename().string().rfind("samplegame-" + std::to_string(getuid()) + "-", 0), 0u) << got;
  EXPECT_EQ(access(got.c_str(), W_OK), 0);
  // The line must name both folders, the one asked for and the one used instead, so that the user
  // can find the data.
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {wanted, got}));
}

}  // namespace
}  // namespace engine
