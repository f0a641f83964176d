// Whole-file writes that a crash or power cut cannot tear, and bounded reads of data files.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What a write does when the path names a FIFO or a character device (a report to /dev/null
// or to a pipe that a test reads): refuse it, or write into it as it is.
enum class SpecialFiles { Refuse, WriteThrough };

// Writes data to a temporary file beside the target (<name>.tmp-<process id>), flushes it to
// the disk, renames it over the target and flushes the folder. A symbolic link is followed: the
// file it points to is replaced and the link stays. Anything but a regular file (or a missing
// one) at the end of the links is never replaced: a FIFO or a character device is written
// through when `special` allows it, anything else is refused. On failure returns false with
// the failed step in *error and leaves the target untouched.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error,
                         SpecialFiles special = SpecialFiles::Refuse);

// The temporary name WriteFileAtomically uses for path in this process (tests block it).
std::string AtomicTempPath(const std::string& path);

// Removes temporary files of path left by processes that no longer run (a crash mid-save).
void RemoveStaleTempFiles(const std::string& path);

enum class ReadFileResult { Missing, Ok, Failed };

// Reads a whole regular file of at most maxBytes. Never blocks on a FIFO and never reads a
// device: those are refused as "not a regular file". Missing when there is no file (or a
// parent is not a folder); Failed with *problem otherwise.
ReadFileResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string* problem);

}  // namespace engine
