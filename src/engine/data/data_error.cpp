#include "engine/data/data_error.h"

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

}  // namespace engine
