/*
 * Turns data-file problems into text, collects them for one file at a time and removes repeats
 * from the shared list.
 */
#include "engine/data/data_error.h"

#include <unordered_set>

#include "engine/data/data_value.h"

namespace engine {

std::string DataError::ToString() const { return file + ": " + ShownPointer(pointer) + ": " + message; }

void DataErrors::Add(const DataValue& at, std::string message) { Add(at.pointer(), std::move(message)); }

void DataErrors::Add(std::string pointer, std::string message) {
  out_.push_back({file_, std::move(pointer), std::move(message)});
}

std::vector<std::string> ErrorLines(const std::vector<DataError>& errors) {
  std::vector<std::string> lines;
  lines.reserve(errors.size());
  for (const DataError& e : errors) lines.push_back(e.ToString());
  return lines;
}

// Compacts in place: entries before from are neither compared nor moved, and kept trails i as the
// next free slot.
void DedupeErrors(std::vector<DataError>& errors, size_t from) {
  std::unordered_set<std::string> seen;  // a set: thousands of errors were compared pairwise
  size_t kept = from;
  for (size_t i = from; i < errors.size(); ++i) {
    DataError& e = errors[i];
    // The separator keeps different splits apart: "a" + "bc" and "ab" + "c" give different keys.
    if (!seen.insert(e.file + '\x1f' + e.pointer + '\x1f' + e.message).second) continue;
    // Skips moving an element onto itself.
    if (kept != i) errors[kept] = std::move(e);
    ++kept;
  }
  errors.resize(kept);
}

}  // namespace engine
