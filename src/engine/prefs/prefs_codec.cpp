/*
 * Turns prefs JSON text into a map of typed values and back. Decode parses the text, checks the
 * version, then reads the typed sections into one shared map; the first problem is thrown as a Bad
 * naming its place, and Decode turns that, like the parser's own exceptions, into false and a
 * message. Top-level members it does not know travel beside the values as text, and Encode puts
 * them back next to its own sections. No state is kept between calls.
 */
#include "engine/prefs/prefs_codec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/float_text.h"

namespace engine::prefs_codec {
namespace {

using json = nlohmann::json;
constexpr int kVersion = 1;

// A problem found in the file, with where it is.
struct Bad {
  std::string message;
};

[[noreturn]] void Fail(const json::json_pointer& where, const std::string& what) {
  // An empty pointer prints as nothing, so the root gets words instead. A string under ints gives
  // "/ints/COIN: expected an integer, found string".
  throw Bad{(where.empty() ? "the top level" : where.to_string()) + ": " + what};
}

std::string Found(const json& j) { return std::string("found ") + j.type_name(); }

int ReadInt(const json& j, const json::json_pointer& where) {
  constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
  // range checks. Comparing in 64 bits before narrowing keeps 4294967296 from wrapping to 0.
  if (j.is_number_unsigned() && j.get<uint64_t>() <= uint64_t{hi}) return j.get<int>();
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    const int64_t v = j.get<int64_t>();
    if (v >= lo && v <= hi) return static_cast<int>(v);
  }
  // Still an integer here means out of range, such as 2147483648; 1.0 is a float to the parser and
  // gets the message below.
  if (j.is_number_integer()) Fail(where, "expected a 32-bit integer, found " + j.dump());
  Fail(where, "expected an integer, " + Found(j));
}

float ReadFloat(const json& j, const json::json_pointer& where) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    Fail(where, "expected a number, \"nan\", \"inf\" or \"-inf\", found \"" + s + "\"");
  }
  if (!j.is_number()) Fail(where, "expected a number, " + Found(j));
  // Beyond FLT_MAX plus half its step a double rounds to infinity.
  constexpr double kLimit = double{std::numeric_limits<float>::max()} + 0x1p103;
  // The check comes before the cast so that no finite number turns into infinity: 1e39 is refused,
  // while 3.4028235e38, just above FLT_MAX, still rounds down to it.
  const double d = j.get<double>();
  if (std::abs(d) >= kLimit) Fail(where, "expected a 32-bit float, found " + j.dump());
  return static_cast<float>(d);
}

std::string ReadString(const json& j, const json::json_pointer& where) {
  if (!j.is_string()) Fail(where, "expected a string, " + Found(j));
  return j.get<std::string>();
}

// A missing section counts as empty. All sections fill the same map and an object holds a name
// once, so a key already in `out` must come from an earlier section.
template <typename Read>
void ReadSection(const json& doc, const char* name, Values& out, Read read) {
  const json::json_pointer section = json::json_pointer() / name;
  const auto it = doc.find(name);
  if (it == doc.end()) return;
  if (!it->is_object()) Fail(section, "expected an object, " + Found(*it));
  for (const auto& [key, value] : it->items()) {
    const auto where = section / key;
    if (out.count(key)) Fail(where, "the key is also stored in another section");
    out.emplace(key, read(value, where));
  }
}

bool IsOwnSection(const std::string& key) {
  return key == "version" || key == "ints" || key == "floats" || key == "strings";
}

void ReadDocument(const json& doc, Values& out, Sections* unknown) {
  if (!doc.is_object()) Fail(json::json_pointer(), "expected an object, " + Found(doc));
  const auto version = doc.find("version");
  if (version == doc.end()) Fail(json::json_pointer("/version"), "missing");
  // Only an integer passes: 1.0 is refused although it equals 1.
  if (!version->is_number_integer() || version->get<int64_t>() != kVersion)
    Fail(json::json_pointer("/version"), "expected 1, found " + version->dump());
  ReadSection(doc, "ints", out, ReadInt);
  ReadSection(doc, "floats", out, ReadFloat);
  ReadSection(doc, "strings", out, ReadString);
  if (unknown)
    for (const auto& [key, value] : doc.items())
      if (!IsOwnSection(key)) (*unknown)[key] = value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The shortest decimal that reads back as f, held as the double nearest to it (which the
// JSON writer prints in its own shortest form).
json FloatToJson(float f) {
  // JSON has no non-finite numbers and the library would write null, so these go out as the words
  // ReadFloat accepts.
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // Widening 0.6f directly would print 0.6000000238418579; going through the text "0.6" gives the
  // double that prints as 0.6.
  double d = 0;
  ParseDecimal(FloatText(f), d);
  // If the text does not give f back, the plain widening is stored: longer, but the same float.
  return static_cast<float>(d) == f ? d : double{f};
}

}  // namespace

// Both outputs are emptied first, so nothing from an earlier call survives. `error` must point to
// a string, since a failure writes to it unchecked; `unknown` may be null.
bool Decode(const std::string& text, Values& out, std::string* error, Sections* unknown) {
  out.clear();
  if (unknown) unknown->clear();
  try {
    const json doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    ReadDocument(doc, out, unknown);
    return true;
  } catch (const json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    const std::string what = e.what();
    const size_t tag = what.find("] ");
    *error = tag == std::string::npos ? what : what.substr(tag + 2);
  } catch (const Bad& bad) {
    *error = bad.message;
  }
  return false;
}

std::string Encode(const Values& values, const Sections& unknown) {
  // Empty sections are still written as {}; a bare {} here would make null, which ReadSection
  // refuses.
  json doc = {{"version", kVersion}, {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
  for (const auto& [key, text] : unknown)
    if (!IsOwnSection(key)) doc[key] = json::parse(text, nullptr, false);
  for (const auto& [key, value] : values) {
    // The last branch takes whatever is neither int nor float, so a new type in Value needs its
    // own branch before it or std::get throws.
    if (const int* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
    else if (const float* f = std::get_if<float>(&value)) doc["floats"][key] = FloatToJson(*f);
    else doc["strings"][key] = std::get<std::string>(value);
  }
  // The default error handler throws on invalid UTF-8, so one bad string would stop the whole text
  // from being written.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace engine::prefs_codec
