/*
 * Builds DataValue nodes, each factory setting the kind and the one payload that goes with it, and
 * supplies key lookup, kind names for messages and pointer escaping.
 */
#include "engine/data/data_value.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/float_text.h"

namespace engine {

DataValue DataValue::Bool(bool b) {
  DataValue v;
  v.kind_ = Kind::Bool;
  v.bool_ = b;
  return v;
}

DataValue DataValue::Int(int64_t i) {
  DataValue v;
  v.kind_ = Kind::Int;
  v.int_ = i;
  return v;
}

DataValue DataValue::Float(double d) {
  DataValue v;
  v.kind_ = Kind::Float;
  v.float_ = d;
  return v;
}

DataValue DataValue::Float32(float f) {
  if (!std::isfinite(f)) return Float(0);
  // Widening 0.1f directly would store 0.10000000149011612 and write that to the file; going
  // through the short text stores 0.1.
  return Float(std::strtod(FloatText(f).c_str(), nullptr));
}

DataValue DataValue::String(std::string s) {
  DataValue v;
  v.kind_ = Kind::String;
  v.string_ = std::move(s);
  return v;
}

DataValue DataValue::Array() {
  DataValue v;
  v.kind_ = Kind::Array;
  return v;
}

DataValue DataValue::Object() {
  DataValue v;
  v.kind_ = Kind::Object;
  return v;
}

// A linear scan in file order, so the first match wins and the cost grows with the member count.
const DataValue* DataValue::Find(std::string_view key) const {
  for (const Member& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

const char* DataValue::KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Int: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "?";
}

std::string EscapePointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    // One pass over the input, so the "~" of an inserted "~1" is not escaped again: "a/b~" becomes
    // "a~1b~0".
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace engine
