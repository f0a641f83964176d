// Reading and writing DataValue as JSON text. Comments are allowed when reading; a key given
// twice in one object is an error (the JSON library would silently keep one of them).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/data/data_value.h"

namespace engine {

// Deeper documents are refused: nobody writes them, and they only cost stack.
inline constexpr int kMaxDataDepth = 64;
// Larger data files are refused before they are read: the biggest scene is a few hundred kB.
inline constexpr size_t kMaxDataFileBytes = 32u << 20;

// Parses text; on failure adds errors (with `file` as their file) and returns nothing.
std::optional<DataValue> ParseDataText(const std::string& text, const std::string& file,
                                       std::vector<DataError>& errors);
// Reads and parses the regular file at path (a FIFO, a device or a file over the size limit is
// refused with an error, never read); errors name it as `shownName`.
std::optional<DataValue> ReadDataFile(const std::string& path, const std::string& shownName,
                                      std::vector<DataError>& errors);
// JSON text; indent < 0 writes one line. Invalid UTF-8 in strings becomes U+FFFD.
std::string WriteDataText(const DataValue& value, int indent = 2);

}  // namespace engine
