// ragbrawl --check-assets on the real assets and on a damaged copy of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"

namespace {

namespace fs = std::filesystem;
using integration::RunGame;

TEST(CheckAssetsCommand, TheRepositorysAssetsAreValid) {
  integration::RunResult r = RunGame({"--check-assets", "--assets", integration::RepoAssets()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  // The leading space matters: without it a summary of "10 error(s)" would also contain "0
  // error(s)" and pass.
  EXPECT_NE(r.out.find(" 0 error(s)"), std::string::npos) << r.out;
}

TEST(CheckAssetsCommand, ADamagedCopyFailsWithFileAndPointer) {
  engine::testing::TempFolder copy;
  // Without the recursive option only the files at the top of the folder would be copied, leaving
  // out subfolders such as scenes/.
  fs::copy(integration::RepoAssets(), copy.path(), fs::copy_options::recursive);
  // A level designer's slips: a misspelt field, a reference to an id that is not there.
  engine::testing::WriteFile(copy / "scenes/demo_automation.scene.json", R"({"objects": [
    {"name": "GUI_", "children": [{"name": "btn", "components": [{"type": "ClickProbe", "fields": {"prefkey": "X"}}]}]},
    {"name": "Marker", "components": [{"type": "ClickProbe", "fields": {"toggle": {"ref": "gone"}}}]}]})");
  integration::RunResult r = RunGame({"--check-assets", "--assets", copy.str()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  // The pointer counts from zero: objects/0 is GUI_, children/0 its btn. The field differs from
  // prefKey only in case, so names must match exactly.
  EXPECT_NE(r.out.find("scenes/demo_automation.scene.json: /objects/0/children/0/components/0/fields/prefkey: "
                       "ClickProbe has no field \"prefkey\" (its fields: interactable, prefKey, toggle, clicks)\n"),
            std::string::npos)
      << r.out;
  // Looked for in the same output as the misspelt field, so the check has to carry on past its
  // first error; objects/1 is Marker.
  EXPECT_NE(r.out.find("scenes/demo_automation.scene.json: /objects/1/components/0/fields/toggle/ref: "
                       "no object with the id \"gone\" in this file\n"),
            std::string::npos)
      << r.out;
}

TEST(CheckAssetsCommand, AMissingAssetsFolderIsAnError) {
  integration::RunResult r = RunGame({"--check-assets", "--assets", "/nonexistent/ragbrawl-assets"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  // The missing folder shows up as an unreadable build list, reported on standard output like the
  // errors inside files.
  EXPECT_NE(r.out.find("settings/build.json: /: cannot open the file"), std::string::npos) << r.out;
}

}  // namespace
