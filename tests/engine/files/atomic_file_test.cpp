// Whole-file writes: links are followed and kept, devices and FIFOs never replaced, temporary
// names never shared between processes; reads that never block or swallow a device.
#include "engine/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "engine/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Uses symlink_status, which looks at the link itself; status would follow it and report the
// target's type.
bool IsLink(const std::string& p) { return fs::is_symlink(fs::symlink_status(p)); }

TEST(AtomicFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
  TempFolder dir;
  fs::create_directory(dir / "real");
  WriteFile(dir / "real/prefs.json", "old");
  // A relative target counts from the folder of the link, not from the working directory, so a
  // writer that resolves the link by hand has to join the two.
  fs::create_symlink("real/prefs.json", dir / "prefs.json");  // relative, as people write them
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir / "prefs.json", "new", &error)) << error;
  EXPECT_TRUE(IsLink(dir / "prefs.json"));
  EXPECT_EQ(ReadFile(dir / "real/prefs.json"), "new");
  // A temporary file left beside the link would show up here as a third entry.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"prefs.json", "real"}));
}

TEST(AtomicFileTest, SpecialFilesAreNeverReplaced) {
  TempFolder dir;
  fs::create_symlink("/dev/null", dir / "null");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  // A link to itself never resolves, so following links needs an end; the write must fail with an
  // error instead of going round.
  fs::create_symlink(dir / "loop", dir / "loop");
  const std::pair<const char*, const char*> refused[] = {
      {"null", "is a device, not a regular file: it is not replaced"},
      {"fifo", "is a FIFO, not a regular file: it is not replaced"},
      {"folder", "is not a regular file: it is not replaced"},
      {"loop", "too many symbolic links"},
  };
  for (const auto& [name, why] : refused) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / name, "x", &error)) << name;
    // Only the reason is searched for, as the message may carry more around it.
    EXPECT_NE(error.find(why), std::string::npos) << name << ": " << error;
  }
  // A rename onto one of these names would succeed for the link and the FIFO and leave a regular
  // file in their place, so their types are checked after the refusals.
  EXPECT_TRUE(IsLink(dir / "null"));
  EXPECT_EQ(fs::symlink_status(dir / "fifo").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fifo", "folder", "loop", "null"})) << "no temporary file left";
}

TEST(AtomicFileTest, WriteThroughReachesADeviceAndAReadFifo) {
  TempFolder dir;
  fs::create_symlink("/dev/null", dir / "null");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(dir / "null", "report", &error, SpecialFiles::WriteThrough)) << error;
  EXPECT_TRUE(IsLink(dir / "null"));

  // Opening a FIFO for writing normally blocks until someone opens it for reading, and here nobody
  // does. The test would hang if the write waited.
  EXPECT_FALSE(WriteFileAtomically(dir / "fifo", "report", &error, SpecialFiles::WriteThrough));
  EXPECT_EQ(error, "nothing reads the FIFO " + (dir / "fifo")) << "refused at once, not waited on";

  std::string got;
  // Reading needs its own thread: opening the FIFO blocks until a writer comes, and the writer is
  // this thread.
  std::thread reader([&] { got = ReadFile(dir / "fifo"); });
  // The reader may not have opened it yet: a refusal then is the documented answer; retry.
  bool written = false;
  // Up to 2000 tries with a pause of 1 ms after each refusal give the reader at least two seconds
  // or so to open its end.
  for (int tries = 0; tries < 2000 && !written; ++tries) {
    written = WriteFileAtomically(dir / "fifo", "report", &error, SpecialFiles::WriteThrough);
    if (!written) usleep(1000);
  }
  // The thread fills got, so it may be read only after the join.
  reader.join();
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(got, "report");
  EXPECT_EQ(fs::symlink_status(dir / "fifo").type(), fs::file_type::fifo);
}

TEST(AtomicFileTest, TemporaryNamesDifferBetweenProcessesAndStaleOnesGo) {
  TempFolder dir;
  const std::string file = dir / "prefs.json";
  EXPECT_EQ(AtomicTempPath(file), file + ".tmp-" + std::to_string(getpid()));
  // The temporary file of a process that died mid-save, and of one that still runs (this one).
  const pid_t child = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it copied from the test process.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Reaping the child frees its process id. Until then it would remain as a zombie, and its id
  // would still look taken.
  waitpid(child, nullptr, 0);
  WriteFile(file + ".tmp-" + std::to_string(child), "torn");
  WriteFile(AtomicTempPath(file), "in progress");
  // The ending is not a process id, so nothing tells whose file it is, and it must be left alone.
  WriteFile(file + ".tmp-notapid", "someone else's");
  RemoveStaleTempFiles(file);
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"prefs.json.tmp-" + std::to_string(getpid()), "prefs.json.tmp-notapid"}));
}

TEST(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
  TempFolder dir;
  WriteFile(dir / "f", "old");
  // Owner-only is narrower than what a new file gets under a usual umask, so a replacement that
  // took the default permissions would be noticed.
  fs::permissions(dir / "f", fs::perms::owner_read | fs::perms::owner_write);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir / "f", "new", &error)) << error;
  EXPECT_EQ(fs::status(dir / "f").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
  TempFolder dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  WriteFile(dir / "small", "12345");
  struct Case {
    std::string path;
    size_t limit;
    ReadFileResult result;
    std::string problem;
  };
  // The limit is inclusive: five bytes pass with a limit of 5 and fail with 4. A path that goes
  // through a regular file, small/below, counts as missing and not as failed, and a missing file
  // leaves the problem text empty.
  const Case cases[] = {
      {dir / "small", 5, ReadFileResult::Ok, ""},
      {dir / "small", 4, ReadFileResult::Failed, "larger than the limit of 4 bytes"},
      {dir / "fifo", 100, ReadFileResult::Failed, "not a regular file"},
      {"/dev/zero", 100, ReadFileResult::Failed, "not a regular file"},
      {dir / "missing", 100, ReadFileResult::Missing, ""},
      {dir / "small/below", 100, ReadFileResult::Missing, ""},
  };
  for (const Case& c : cases) {
    std::string text, problem;
    EXPECT_EQ(ReadRegularFile(c.path, c.limit, text, &problem), c.result) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
    // After anything but Ok the text must be empty, so a caller can't mistake part of a file for
    // its content.
    EXPECT_EQ(text, c.result == ReadFileResult::Ok ? "12345" : "") << c.path;
  }
}

}  // namespace
}  // namespace engine
