// DataError: one problem in a data file, printed as "file: /json/pointer: what was expected".
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class DataValue;

struct DataError {
  std::string file;     // as given to the reader, usually relative to the assets folder
  std::string pointer;  // JSON pointer of the offending value; "" for the whole file
  std::string message;  // what was expected or what is wrong
  std::string ToString() const;
  bool operator==(const DataError&) const = default;
};

// Collects errors for one file at a time.
class DataErrors {
 public:
  explicit DataErrors(std::vector<DataError>& out, std::string file) : out_(out), file_(std::move(file)) {}
  void Add(const DataValue& at, std::string message);
  void Add(std::string pointer, std::string message);
  const std::string& file() const { return file_; }
  std::vector<DataError>& all() { return out_; }
  size_t count() const { return out_.size(); }

 private:
  std::vector<DataError>& out_;
  std::string file_;
};

// Removes repeats of errors[from..], keeping the first of each in order.
void DedupeErrors(std::vector<DataError>& errors, size_t from);

// Every error as a line, for the log and for --check-assets.
std::vector<std::string> ErrorLines(const std::vector<DataError>& errors);

}  // namespace engine
