// The store on disk: round trips through the file, its format, damaged files, failed saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/debug.h"
#include "engine/files/atomic_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Runs PlayerPrefs against real files in a temporary folder, covering the format, damaged input,
// failed and batched saves, links and read-only use. The store is static, so each test starts by
// opening it on the fixture's folder and ends by resetting it. Tests change values in memory, call
// Save, and then Reopen so that what they read must have come from disk. Save failures are
// provoked by putting a directory where the temporary file belongs, and Debug::Capture collects
// the log lines that the store is expected to write.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Open(dir.str()); }
  // Without this the static store would carry its values and folder into the next test.
  void TearDown() override { PlayerPrefs::ResetInMemory(); }

  // Forgets memory and loads the folder again, as a restart would.
  void Reopen() {
    PlayerPrefs::ResetInMemory();
    PlayerPrefs::Open(dir.str());
  }
  std::string prefsFile() const { return dir / "prefs.json"; }

  // Finds files by prefix because the store picks the rest of the name; a damaged file is thus
  // counted without knowing its suffix.
  std::vector<std::string> DamagedFiles() const {
    std::vector<std::string> names;
    for (const std::string& n : dir.Entries())
      if (n.starts_with("prefs.json.damaged-")) names.push_back(n);
    return names;
  }

  TempFolder dir;
};

TEST_F(PrefsFileTest, OpenWithoutSaveCreatesNothing) {
  // Several levels of this path are absent, so a folder made by Open or SetInt would show up at
  // once.
  const std::string missing = dir / "not/yet/here";
  PlayerPrefs::Open(missing);
  PlayerPrefs::SetInt("COIN", 1);
  EXPECT_FALSE(fs::exists(missing));
  // The same check on a folder that does exist: setting a value without Save must leave it empty.
  PlayerPrefs::Open(dir.str());
  PlayerPrefs::SetInt("COIN", 1);
  EXPECT_TRUE(dir.Entries().empty());
  EXPECT_EQ(PlayerPrefs::filePath(), prefsFile());
}

TEST_F(PrefsFileTest, SaveCreatesAMissingFolder) {
  const std::string nested = dir / "a/b";
  PlayerPrefs::Open(nested);
  PlayerPrefs::SetInt("COIN", 3);
  // Save has to make both a and a/b, since opening a missing folder creates nothing.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::ResetInMemory();
  PlayerPrefs::Open(nested);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 3);
}

TEST_F(PrefsFileTest, EveryTypeSurvivesSaveAndReopen) {
  PlayerPrefs::SetInt("COIN", 100);
  PlayerPrefs::SetInt("min", INT_MIN);
  PlayerPrefs::SetInt("max", INT_MAX);
  PlayerPrefs::SetFloat("GAMESPEED", 0.6f);
  PlayerPrefs::SetString("MODE_CONTINUE", "Classic");
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("quotes", "a \"b\" \\ c\nd");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), 0.6f);
  EXPECT_EQ(PlayerPrefs::GetString("MODE_CONTINUE"), "Classic");
  // Checked with HasKey because a lost key could look the same as a stored empty string when read
  // with GetString.
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("quotes"), "a \"b\" \\ c\nd");
  // Three ints, one float and three strings make seven; the empty string counts as an entry.
  EXPECT_EQ(PlayerPrefs::All().size(), 7u);
}

TEST_F(PrefsFileTest, FloatsSurviveBitForBit) {
  // Values that a careless text round trip would change: negative zero, the smallest denormal,
  // both ends of the range, and the infinities, for which JSON has no number. 16777217 is 2^24 +
  // 1, which a float cannot hold, so the literal is already 16777216 before it is stored.
  const float values[] = {0.6f,
                          0.1f,
                          1.0f / 3,
                          -0.0f,
                          123456789.0f,
                          FLT_MIN,
                          FLT_MAX,
                          -FLT_MAX,
                          std::numeric_limits<float>::denorm_min(),
                          16777217.0f,
                          1e-7f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i < std::size(values); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
  // NaN stays out of the array because only its being a NaN is checked, not its exact bits.
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    // Bits are compared because == would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i))),
              std::bit_cast<uint32_t>(values[i]));
  }
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
}

TEST_F(PrefsFileTest, FileIsReadableJsonWithShortFloats) {
  PlayerPrefs::SetInt("COIN", 100);
  PlayerPrefs::SetFloat("GAMESPEED", 0.6f);
  PlayerPrefs::SetString("MODE_CONTINUE", "Classic");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string text = ReadFile(prefsFile());
  EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"COIN\": 100"), std::string::npos) << text;
  // The newline straight after 0.6 pins the short form. The same float widened to double would
  // print as 0.6000000238418579 and fail here.
  EXPECT_NE(text.find("\"GAMESPEED\": 0.6\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"MODE_CONTINUE\": \"Classic\""), std::string::npos) << text;
}

TEST_F(PrefsFileTest, UnicodeKeysAndValuesSurvive) {
  // Covers multi-byte UTF-8 in keys as well as values, including emoji, which take four bytes
  // each.
  const std::pair<const char*, const char*> entries[] = {
      {"金币", "游戏胜利！"}, {"tiền", "Không đủ tiền"}, {"🥊 key", "emoji 🥊 value"}};
  for (const auto& [k, v] : entries) PlayerPrefs::SetString(k, v);
  PlayerPrefs::SetInt("chìa khóa", 9);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  for (const auto& [k, v] : entries) EXPECT_EQ(PlayerPrefs::GetString(k), v) << k;
  EXPECT_EQ(PlayerPrefs::GetInt("chìa khóa"), 9);
}

TEST_F(PrefsFileTest, InvalidUtf8IsReplacedSoTheFileStaysValid) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape. The byte 0xFF never occurs in valid UTF-8.
  PlayerPrefs::SetString("bad",
                         "a\xff"
                         "b");
  ASSERT_TRUE(PlayerPrefs::Save());
  Debug::Capture log;
  Reopen();
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the letters on either side
  // are kept.
  EXPECT_EQ(PlayerPrefs::GetString("bad"),
            "a\xEF\xBF\xBD"
            "b");
  // A silent load shows that the file on disk was valid, so the replacement did not make it count
  // as damaged.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsFileTest, DeletedKeysAreGoneAfterSave) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteKey("a");
  // DeleteKey changes only memory; this second save is what takes the key out of the file.
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PrefsFileTest, UnsavedWritesAreNotInTheFile) {
  PlayerPrefs::SetInt("COIN", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("COIN", 2);
  // Reopening without a save drops the 2 and brings back the 1 that was written.
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 1);
}

TEST_F(PrefsFileTest, HandWrittenFileWithCommentsAndIntegerFloatsLoads) {
  // The loader accepts both comment styles, a whole number where a float belongs, and an infinity
  // spelled as a string.
  WriteFile(prefsFile(), R"({
    // written by hand
    "version": 1,
    "ints": {"COIN": 250},
    "floats": {"GAMESPEED": 1, "x": "-inf"},  /* a whole number is a float too */
    "strings": {}
  })");
  Debug::Capture log;
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 250);
  EXPECT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("x"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(log.lines().empty());
}

// One row of the damage table. The name becomes part of the test's name, so it must be unique and
// use only letters, digits and underscores; the text is written to the file as it stands.
struct DamagedCase {
  const char* name;
  std::string text;
  const char* problem;  // part of the error line
};

// Adds only the parameter interface, because PrefsFileTest already derives from Test and
// TestWithParam would bring in a second Test base.
class DamagedPrefsFileTest : public PrefsFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPrefsFileTest, IsMovedAsideReportedAndReplacedByAnEmptyStore) {
  const DamagedCase& c = GetParam();
  WriteFile(prefsFile(), c.text);
  Debug::Capture log;
  Reopen();

  EXPECT_TRUE(PlayerPrefs::All().empty());
  const auto damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 1u);
  // The damaged text must survive unchanged under its new name, so that nothing the player had is
  // thrown away.
  EXPECT_EQ(ReadFile(dir / damaged[0]), c.text);
  EXPECT_FALSE(fs::exists(prefsFile()));
  // The error has to name the original path, the new file name and the problem, so a reader can
  // find the moved file.
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {prefsFile(), damaged[0], c.problem}))
      << (log.lines().empty() ? "no log line" : log.lines().back().text);

  PlayerPrefs::SetInt("COIN", 100);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Drops the error from the first load, so the final check sees only what the second load logs.
  log.Clear();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 100);
  EXPECT_TRUE(log.lines().empty());
}

// The rows go from text that is not JSON, through a wrong top level or version, to single values
// of the wrong type or range. 4294967296 is 2^32 and does not fit an int; 1e39 is above the
// largest float, about 3.4e38. Problem paths are JSON Pointers, where ~ is written ~0 and / is
// written ~1, so the key a~b/c appears as a~0b~1c. A key found in two sections is also damage,
// reported at the second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPrefsFileTest,
    ::testing::Values(DamagedCase{"garbage", "\x01\x02 this is not JSON", "parse error"},
                      DamagedCase{"empty", "", "parse error"},
                      DamagedCase{"truncated", R"({"version": 1, "ints": {"COIN": 1)", "parse error"},
                      DamagedCase{"array", "[1, 2, 3]", "the top level: expected an object, found array"},
                      DamagedCase{"no_version", R"({"ints": {"COIN": 1}})", ": /version"},
                      DamagedCase{"future_version", R"({"version": 2})", ": /version"},
                      DamagedCase{"int_holds_string", R"({"version": 1, "ints": {"COIN": "100"}})",
                                  ": /ints/COIN: expected an integer, found string"},
                      DamagedCase{"int_holds_fraction", R"({"version": 1, "ints": {"COIN": 1.5}})", ": /ints/COIN"},
                      DamagedCase{"int_too_large", R"({"version": 1, "ints": {"COIN": 4294967296}})",
                                  ": /ints/COIN: expected a 32-bit integer"},
                      DamagedCase{"float_holds_object", R"({"version": 1, "floats": {"GAMESPEED": {}}})",
                                  ": /floats/GAMESPEED"},
                      DamagedCase{"float_too_large", R"({"version": 1, "floats": {"GAMESPEED": 1e39}})",
                                  ": /floats/GAMESPEED: expected a 32-bit float"},
                      DamagedCase{"float_unknown_word", R"({"version": 1, "floats": {"x": "NaN"}})", ": /floats/x"},
                      DamagedCase{"string_holds_number", R"({"version": 1, "strings": {"a~b/c": 5}})",
                                  ": /strings/a~0b~1c: expected a string"},
                      DamagedCase{"section_not_object", R"({"version": 1, "ints": [1]})", ": /ints"},
                      DamagedCase{"key_in_two_sections", R"({"version": 1, "ints": {"k": 1}, "strings": {"k": "x"}})",
                                  ": /strings/k"},
                      DamagedCase{"invalid_utf8", "{\"version\": 1, \"strings\": {\"a\": \"\xff\"}}", "parse error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, AFolderInPlaceOfTheFileIsMovedAside) {
  // A directory at the file's path could be neither read nor replaced by a save, so it is moved
  // aside like a damaged file.
  fs::create_directory(prefsFile());
  Debug::Capture log;
  Reopen();
  EXPECT_EQ(DamagedFiles().size(), 1u);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {prefsFile(), "not a regular file"}));
  PlayerPrefs::SetInt("COIN", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PrefsFileTest, DamagedFilesNeverReplaceEarlierOnes) {
  WriteFile(prefsFile(), "first damage");
  Reopen();
  WriteFile(prefsFile(), "second damage");
  // The two loads may follow each other very quickly, so the names chosen for damaged files must
  // differ even then.
  Reopen();
  const auto damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 2u);
  // Different contents show that both damaged files survived, whatever order they are listed in.
  EXPECT_NE(ReadFile(dir / damaged[0]), ReadFile(dir / damaged[1]));
}

TEST_F(PrefsFileTest, FailedSaveReportsAndKeepsThePreviousFile) {
  PlayerPrefs::SetInt("COIN", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = ReadFile(prefsFile());
  fs::create_directory(AtomicTempPath(prefsFile()));  // the temporary file cannot be created

  PlayerPrefs::SetInt("COIN", 2);
  Debug::Capture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"cannot save", prefsFile()}));
  // The save fails while making its temporary file, before the real file is touched, so the old
  // contents stay whole.
  EXPECT_EQ(ReadFile(prefsFile()), before);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 2);

  // With the obstacle gone, a plain Save succeeds without setting the value again: the failed save
  // left 2 in memory, still to be written.
  fs::remove(AtomicTempPath(prefsFile()));
  EXPECT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 2);
}

TEST_F(PrefsFileTest, SavesThatKeepFailingAreToldOnceUntilOneWorks) {
  PlayerPrefs::SetInt("COIN", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = ReadFile(prefsFile());
  fs::create_directory(AtomicTempPath(prefsFile()));  // every save fails alike, as on a full disk
  Debug::Capture log;
  // Coins 2 to 5 make four failed saves, the number named in the recovery message below. Each
  // round needs a new value, because saving an unchanged store has nothing to write and would not
  // fail.
  for (int coin = 2; coin <= 5; ++coin) {
    PlayerPrefs::SetInt("COIN", coin);
    EXPECT_FALSE(PlayerPrefs::Save());
  }
  int errors = 0;
  // The comparison adds 1 for an error line and 0 for any other.
  for (const LogLine& line : log.lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1) << "one line, not one per save";
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"cannot save", prefsFile(), "kept in memory"}));
  EXPECT_EQ(ReadFile(prefsFile()), before);

  fs::remove(AtomicTempPath(prefsFile()));
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(log.HasLine(LogLevel::Info, {"saved", prefsFile(), "again after 4 failed save(s)"}));
  // Blocks saving a second time. The same capture is still running, so the total becomes two: one
  // error for the first run of failures and one for this new one.
  fs::create_directory(AtomicTempPath(prefsFile()));
  PlayerPrefs::SetInt("COIN", 6);  // an unchanged store has nothing to write
  EXPECT_FALSE(PlayerPrefs::Save());
  errors = 0;
  for (const LogLine& line : log.lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 2) << "a new failure after a save that worked is told again";
  fs::remove(AtomicTempPath(prefsFile()));
  Reopen();
  // The last good save wrote 5 once the directory was removed, and the failed save of 6 came after
  // it.
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 5) << "the failed save of 6 changed nothing on disk";
}

TEST_F(PrefsFileTest, SaveUnderARegularFileFails) {
  // A regular file cannot contain a folder, so file/sub can never be created. The failure is
  // expected from Save and not from Open.
  WriteFile(dir / "file", "x");
  PlayerPrefs::Open(dir / "file/sub");
  PlayerPrefs::SetInt("COIN", 1);
  Debug::Capture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"cannot save", dir / "file/sub/prefs.json"}));
}

TEST_F(PrefsFileTest, SaveCountCountsOnlySuccessfulSaves) {
  // Saving an empty store is still a successful save and counts as one.
  EXPECT_TRUE(PlayerPrefs::Save());
  fs::create_directory(AtomicTempPath(prefsFile()));
  PlayerPrefs::SetInt("COIN", 1);
  Debug::Capture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  // The failed save leaves the count at 1.
  EXPECT_EQ(PlayerPrefs::saveCount(), 1);
}

// Batched (the game's frame loop): a frame's saves are one write at its end, counted as
// saves only once written; a failed batch is told and keeps the previous file; turning
// batching off writes what is marked.
TEST_F(PrefsFileTest, BatchedSavesAreOneWriteAtTheFramesEnd) {
  // Its destructor turns batching off however the test body ends; the setting is static and would
  // otherwise leak into later tests.
  struct Unbatch {
    ~Unbatch() { PlayerPrefs::SetBatchedSaves(false); }
  } unbatch;
  PlayerPrefs::SetBatchedSaves(true);
  PlayerPrefs::SetInt("COIN", 1);
  // While batching, true means only that the store is marked for writing. Whether the write worked
  // is known from EndFrame.
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("GEM", 2);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(fs::exists(prefsFile())) << "nothing written before the frame ends";
  EXPECT_EQ(PlayerPrefs::saveCount(), 0);
  EXPECT_TRUE(PlayerPrefs::EndFrame());
  EXPECT_EQ(PlayerPrefs::writeCount(), 1);
  // All three Save calls are counted once the single write succeeds, so saveCount and writeCount
  // differ on purpose.
  EXPECT_EQ(PlayerPrefs::saveCount(), 3);
  const std::string first = ReadFile(prefsFile());
  EXPECT_NE(first.find("\"COIN\": 1"), std::string::npos);
  EXPECT_NE(first.find("\"GEM\": 2"), std::string::npos);
  EXPECT_TRUE(PlayerPrefs::EndFrame());
  EXPECT_EQ(PlayerPrefs::writeCount(), 1) << "a frame without saves writes nothing";

  fs::create_directory(AtomicTempPath(prefsFile()));
  PlayerPrefs::SetInt("COIN", 3);
  // The result is ignored because a batched Save cannot yet know about the failure; EndFrame
  // reports it.
  PlayerPrefs::Save();
  Debug::Capture log;
  EXPECT_FALSE(PlayerPrefs::EndFrame());
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"cannot save", prefsFile()}));
  EXPECT_EQ(ReadFile(prefsFile()), first);
  // The failed batch adds nothing: the count stays at the 3 from the first frame.
  EXPECT_EQ(PlayerPrefs::saveCount(), 3);
  fs::remove(AtomicTempPath(prefsFile()));

  PlayerPrefs::SetInt("COIN", 4);
  PlayerPrefs::Save();
  // Turning batching off writes the pending save without an EndFrame. This is the second
  // successful write, as the failed one was not counted.
  PlayerPrefs::SetBatchedSaves(false);
  EXPECT_EQ(PlayerPrefs::writeCount(), 2);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("GEM"), 2);
}

// A save of what the file already holds writes nothing (no fsync), but only while the file is
// the one written: one replaced or removed behind the store's back is written again.
TEST_F(PrefsFileTest, AnUnchangedStoreIsNotWrittenAgain) {
  PlayerPrefs::SetInt("COIN", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // A save puts a new file in place by renaming, which changes the inode, so comparing inodes
  // shows whether a write took place.
  struct stat first {};
  ASSERT_EQ(stat(prefsFile().c_str(), &first), 0);
  PlayerPrefs::SetInt("COIN", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  struct stat second {};
  ASSERT_EQ(stat(prefsFile().c_str(), &second), 0);
  EXPECT_EQ(second.st_ino, first.st_ino) << "no new file renamed into place";
  // Skipping the write still counts as a successful save, so callers see no difference.
  EXPECT_EQ(PlayerPrefs::saveCount(), 2);

  PlayerPrefs::SetInt("COIN", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Memory has not changed since the last save, so a check of memory alone would skip the next
  // write and leave no file at all.
  fs::remove(prefsFile());
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 2) << "a removed file is written again";
  ASSERT_TRUE(PlayerPrefs::Save());
  // Another writer's 9 is not merged in: the next save sees that the file is no longer its own and
  // writes its 2 over it.
  WriteFile(prefsFile(), R"({"version": 1, "ints": {"COIN": 9}})");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_NE(ReadFile(prefsFile()).find("\"COIN\": 2"), std::string::npos) << "a replaced file is written over";
}

TEST_F(PrefsFileTest, SectionsOfANewerVersionSurviveASave) {
  // The cloud and note entries are not sections the store uses. It has to carry them from load to
  // save, or saving here would erase data that belongs to a newer version.
  WriteFile(prefsFile(), R"({"version": 1, "ints": {"COIN": 5},
    "cloud": {"account": "p1", "synced": [1, 2]}, "note": "kept"})");
  Reopen();
  PlayerPrefs::SetInt("COIN", 6);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string text = ReadFile(prefsFile());
  EXPECT_NE(text.find(R"("cloud": {)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("account": "p1")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("note": "kept")"), std::string::npos) << text;
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 6);
  EXPECT_FALSE(PlayerPrefs::HasKey("note")) << "a section is not a key";
}

TEST_F(PrefsFileTest, ALinkedFileIsSavedThroughTheLink) {
  fs::create_directory(dir / "synced");
  WriteFile(dir / "synced/prefs.json", R"({"version": 1, "ints": {"COIN": 1}})");
  // Renaming a new file over this path would replace the link with a regular file and leave the
  // synced copy stale, so the save must write to the link's target.
  fs::create_symlink(dir / "synced/prefs.json", prefsFile());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 1);
  PlayerPrefs::SetInt("COIN", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(prefsFile()))) << "the link stays a link";
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 2);
}

TEST_F(PrefsFileTest, AReadOnlyStoreReadsTheFileAndKeepsChangesInMemory) {
  WriteFile(prefsFile(), R"({"version": 1, "ints": {"COIN": 40}})");
  const std::string before = ReadFile(prefsFile());
  Debug::Capture log;
  // The second argument is the reason for not saving, and it is repeated in the warning checked
  // below.
  PlayerPrefs::OpenReadOnly(dir.str(), "the folder is read-only");
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 40);
  PlayerPrefs::SetInt("COIN", 41);
  // Save returns true although nothing reaches the disk, so in a read-only store a true result
  // does not mean the value will survive a restart.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 41);
  EXPECT_EQ(ReadFile(prefsFile()), before);
  // The exact listing also rules out leftover temporary files and files moved aside.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
  ASSERT_EQ(log.lines().size(), 1u) << "one warning, not one per save";
  EXPECT_TRUE(
      log.HasLine(LogLevel::Warning, {"not saving to " + prefsFile(), "the folder is read-only", "kept in memory"}));
}

TEST_F(PrefsFileTest, AReadOnlyStoreLeavesADamagedFileWhereItIs) {
  WriteFile(prefsFile(), "{damaged");
  Debug::Capture log;
  PlayerPrefs::OpenReadOnly(dir.str(), "another instance holds the folder");
  EXPECT_TRUE(PlayerPrefs::All().empty());
  // Moving the damaged file aside would be a change to the folder, so a read-only store reports it
  // and leaves the name alone.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"cannot read " + prefsFile(), "it stays as it is"}));
}

TEST_F(PrefsFileTest, PipesAndDevicesAtThePathAreRefusedWithoutBlocking) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. If the store
  // opened it that way before checking the file type, this test would hang instead of failing.
  ASSERT_EQ(mkfifo(prefsFile().c_str(), 0644), 0);
  Debug::Capture log;
  PlayerPrefs::OpenReadOnly(dir.str(), "test");  // read-only: the FIFO is not moved aside
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"cannot read " + prefsFile(), "not a regular file"}));
}

}  // namespace
}  // namespace engine
