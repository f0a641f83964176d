// The one translation unit of the data module that includes the JSON library.
#include "engine/data/data_text.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/files/atomic_file.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;

// Builds a DataValue tree from parser events, recording pointers and catching repeated keys.
class TreeBuilder {
 public:
  TreeBuilder(DataErrors& errors) : errors_(errors) {}

  bool null() { return Put(DataValue::Null()); }
  bool boolean(bool b) { return Put(DataValue::Bool(b)); }
  bool number_integer(json::number_integer_t i) { return Put(DataValue::Int(i)); }
  // Values up to INT64_MAX are kept as exact integers. Larger ones would turn negative in an
  // int64_t, so they become a double: 9223372036854775808 is stored as a Float of about 9.22e18.
  bool number_unsigned(json::number_unsigned_t u) {
    if (u > static_cast<json::number_unsigned_t>(INT64_MAX)) return Put(DataValue::Float(static_cast<double>(u)));
    return Put(DataValue::Int(static_cast<int64_t>(u)));
  }
  bool number_float(json::number_float_t d, const std::string&) { return Put(DataValue::Float(d)); }
  bool string(std::string& s) { return Put(DataValue::String(std::move(s))); }
  // JSON text has no binary values; the handler exists because the parser's SAX interface requires
  // it.
  bool binary(json::binary_t&) { return Put(DataValue::Null()); }
  bool start_object(std::size_t) { return Open(DataValue::Object()); }
  bool start_array(std::size_t) { return Open(DataValue::Array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& k) {
    Frame& top = stack_.back();
    // The flag lives in the object's own frame, so it survives while a nested value is built in
    // frames above it and is still there when Attach() receives that value.
    top.repeated = !top.keys.insert(k).second;
    if (top.repeated)
      errors_.Add(top.value.pointer() + "/" + EscapePointerToken(k), "the key \"" + k + "\" is given twice");
    top.key = std::move(k);
    // Parsing goes on after a repeated key, so one pass reports every repeat; ParseDataText then
    // refuses the document because the error count has grown.
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    std::string what = ex.what();
    // The library starts its messages with a bracketed tag such as
    // "[json.exception.parse_error.101] "; only the text after it is kept.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    errors_.Add(CurrentPointer(), "not valid JSON: " + what);
    return false;
  }

  std::optional<DataValue> Take() {
    // An aborted parse never attaches a root, so it yields nothing here. The root is moved out, so
    // call this once.
    if (!done_) return std::nullopt;
    return std::move(root_);
  }

 private:
  // One frame per container still open; the innermost is at the back of stack_.
  struct Frame {
    DataValue value;
    std::string key;
    std::unordered_set<std::string> keys;  // an object's keys so far: a repeat is found at once
    bool repeated = false;                 // the current key was given before
  };

  std::string ChildPointer() const {
    if (stack_.empty()) return "";
    const Frame& top = stack_.back();
    // The value being placed has not been pushed yet, so the array's size is its index: with two
    // items stored, the next one gets "/2".
    if (top.value.isArray()) return top.value.pointer() + "/" + std::to_string(top.value.size());
    return top.value.pointer() + "/" + EscapePointerToken(top.key);
  }

  std::string CurrentPointer() const {
    if (stack_.empty()) return "";
    // A pending key means its value was being read, so the error points at that member. In {"a":
    // {"b": ]}} the inner object has pointer "/a" and key "b", giving "/a/b". With no pending key
    // the container itself is named.
    return stack_.back().value.isObject() && !stack_.back().key.empty() ? ChildPointer()
                                                                        : stack_.back().value.pointer();
  }

  bool Open(DataValue container) {
    // With 64 containers open the 65th is refused. Returning false makes the parser stop.
    if (static_cast<int>(stack_.size()) >= kMaxDataDepth) {
      errors_.Add(ChildPointer(), "nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
      return false;
    }
    // The pointer must be set before the push: ChildPointer() reads the parent from the top of the
    // stack.
    container.SetPointer(ChildPointer());
    stack_.push_back({std::move(container), {}, {}, false});
    return true;
  }

  bool Close() {
    // The value is moved out and its frame popped first, so that Attach() finds the parent on top,
    // or an empty stack for the root.
    DataValue done = std::move(stack_.back().value);
    stack_.pop_back();
    return Attach(std::move(done));
  }

  bool Put(DataValue v) {
    v.SetPointer(ChildPointer());
    return Attach(std::move(v));
  }

  bool Attach(DataValue v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      done_ = true;
      return true;
    }
    Frame& top = stack_.back();
    if (top.value.isArray()) {
      top.value.Push(std::move(v));
    } else {
      // A repeated key was reported at key(); keep the first value.
      if (!top.repeated) top.value.Add(top.key, std::move(v));
      // Clearing the key marks the member as finished, so a later syntax error is placed at the
      // object and not at this member.
      top.key.clear();
    }
    return true;
  }

  DataErrors& errors_;
  std::vector<Frame> stack_;
  DataValue root_;
  // A Null root_ is also what the valid document "null" gives, so a separate flag tells whether a
  // root has arrived.
  bool done_ = false;
};

// Recurses through the tree and drops the pointers, which are not part of the JSON.
json ToJson(const DataValue& v) {
  switch (v.kind()) {
    case DataValue::Kind::Null: return nullptr;
    case DataValue::Kind::Bool: return v.asBool();
    case DataValue::Kind::Int: return v.asInt();
    case DataValue::Kind::Float: return v.asNumber();
    case DataValue::Kind::String: return v.asString();
    case DataValue::Kind::Array: {
      json a = json::array();
      for (const DataValue& item : v.items()) a.push_back(ToJson(item));
      return a;
    }
    case DataValue::Kind::Object: {
      // Appended, not looked up: keys of a DataValue are already unique, and a lookup per
      // key made a report of many preferences quadratic.
      json o = json::object();
      auto& members = o.get_ref<json::object_t&>();
      members.reserve(v.members().size());
      for (const auto& [key, item] : v.members()) members.Container::emplace_back(key, ToJson(item));
      return o;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<DataValue> ParseDataText(const std::string& text, const std::string& file,
                                       std::vector<DataError>& errors) {
  DataErrors sink(errors, file);
  // The caller's list may already hold errors from other files, so success is judged by growth,
  // not by an empty list.
  const size_t before = sink.count();
  if (const size_t nul = text.find('\0'); nul != std::string::npos) {
    // The parser would stop there and the rest of the file would be silently lost.
    sink.Add("", "not valid JSON: a NUL byte at offset " + std::to_string(nul));
    return std::nullopt;
  }
  TreeBuilder builder(sink);
  // The last two arguments are strict, which makes anything after the root value an error, and
  // ignore_comments.
  const bool parsed = json::sax_parse(text, &builder, json::input_format_t::json, true, true);
  std::optional<DataValue> root = builder.Take();
  if (!parsed || sink.count() != before || !root) {
    // A refused document leaves at least one error behind, even if the parser stopped without
    // reporting any.
    if (sink.count() == before) sink.Add("", "not valid JSON");
    return std::nullopt;
  }
  return root;
}

std::optional<DataValue> ReadDataFile(const std::string& path, const std::string& shownName,
                                      std::vector<DataError>& errors) {
  std::string text, problem;
  switch (ReadRegularFile(path, kMaxDataFileBytes, text, &problem)) {
    case ReadFileResult::Missing: errors.push_back({shownName, "", "cannot open the file"}); return std::nullopt;
    case ReadFileResult::Failed:
      errors.push_back({shownName, "", "cannot read the file: " + problem});
      return std::nullopt;
    case ReadFileResult::Ok: break;
  }
  return ParseDataText(text, shownName, errors);
}

std::string WriteDataText(const DataValue& value, int indent) {
  return ToJson(value).dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
