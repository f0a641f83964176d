// DataValue: a parsed JSON value that remembers where it came from (its JSON pointer), so every
// reader can report "file: /objects/3/components/0/fields/speed: a number was expected".
// The engine's data code works on this type; only data_text.cpp touches the JSON library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class DataValue {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };
  using Member = std::pair<std::string, DataValue>;

  DataValue() = default;
  static DataValue Null() { return DataValue(); }
  static DataValue Bool(bool b);
  static DataValue Int(int64_t i);
  static DataValue Float(double d);
  // A float written as the shortest decimal that reads back as the same float (0.1f -> 0.1).
  static DataValue Float32(float f);
  static DataValue String(std::string s);
  static DataValue Array();
  static DataValue Object();

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isInt() const { return kind_ == Kind::Int; }
  bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  bool asBool() const { return bool_; }
  int64_t asInt() const { return int_; }
  double asNumber() const { return kind_ == Kind::Int ? static_cast<double>(int_) : float_; }
  const std::string& asString() const { return string_; }
  const std::vector<DataValue>& items() const { return items_; }
  // Object members in file order.
  const std::vector<Member>& members() const { return members_; }
  size_t size() const { return kind_ == Kind::Object ? members_.size() : items_.size(); }
  // Member by key, or nullptr (also for non-objects).
  const DataValue* Find(std::string_view key) const;

  // Where this value sits in its file ("" is the whole document).
  const std::string& pointer() const { return pointer_; }
  void SetPointer(std::string pointer) { pointer_ = std::move(pointer); }

  void Push(DataValue v) { items_.push_back(std::move(v)); }
  void Add(std::string key, DataValue v) { members_.emplace_back(std::move(key), std::move(v)); }

  // "a number", "an object", ... for error messages.
  static const char* KindName(Kind k);
  const char* kindName() const { return KindName(kind_); }

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  double float_ = 0;
  std::string string_;
  std::vector<DataValue> items_;
  std::vector<Member> members_;
  std::string pointer_;
};

// Escapes one reference token of a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string EscapePointerToken(std::string_view token);
// The pointer as it is printed in error messages: the document itself is "/".
inline std::string ShownPointer(const std::string& pointer) { return pointer.empty() ? "/" : pointer; }

}  // namespace engine
