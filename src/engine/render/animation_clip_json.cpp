// Reading animation clips from JSON:
//   {"loop": false, "length": 1.0,
//    "tracks": [{"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [0.2, 1.3, 1.3, 1]]},
//               {"property": "alpha", "keys": [[0, 1], [1, 0]]}]}
// A key is [time, x, y, z]; missing components are 0 (alpha and position need fewer).
#include <nlohmann/json.hpp>

#include "engine/render/animation_clip.h"

namespace engine {

namespace {

using nlohmann::json;

// Returns false so that callers can report and leave in one statement; FromJson uses the comma
// operator to turn that into nullptr. A null error drops the text.
bool Fail(std::string* error, const std::string& where, const std::string& pointer, const std::string& what) {
  if (error) *error = where + ": " + pointer + ": " + what;
  return false;
}

// out changes only when the name matches, and matching is case-sensitive.
bool ReadProperty(const json& j, AnimatedProperty& out) {
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  if (s == "scale") out = AnimatedProperty::Scale;
  else if (s == "alpha") out = AnimatedProperty::Alpha;
  else if (s == "position") out = AnimatedProperty::Position;
  else return false;
  return true;
}

// Takes one to four numbers: [0.2, 1.3] becomes time 0.2 with value (1.3, 0, 0). An empty array is
// refused, since a key needs at least its time.
bool ReadKey(const json& k, AnimationKey& out) {
  if (!k.is_array() || k.empty() || k.size() > 4) return false;
  float v[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < k.size(); ++i) {
    if (!k[i].is_number()) return false;
    v[i] = k[i].get<float>();
  }
  out = {v[0], {v[1], v[2], v[3]}};
  return true;
}

// at is the track's JSON pointer, such as /tracks/0, and is extended for each member so that an
// error names the exact spot. A track read successfully has at least one key.
bool ReadTrack(const json& t, const std::string& at, const std::string& where, AnimationTrack& out, std::string* error) {
  if (!t.is_object()) return Fail(error, where, at, "expected a track object");
  if (t.contains("path") && !t["path"].is_string()) return Fail(error, where, at + "/path", "expected a string");
  // Without a path the track animates the object itself.
  out.path = t.value("path", "");
  if (!t.contains("property") || !ReadProperty(t["property"], out.property))
    return Fail(error, where, at + "/property", "expected \"scale\", \"alpha\" or \"position\"");
  if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
    return Fail(error, where, at + "/keys", "expected a list of keys");
  for (size_t i = 0; i < t["keys"].size(); ++i) {
    AnimationKey key;
    const std::string kat = at + "/keys/" + std::to_string(i);
    if (!ReadKey(t["keys"][i], key)) return Fail(error, where, kat, "expected [time, x, y, z] numbers");
    // Sample searches the keys by time, so they must be sorted. Equal times are allowed: two keys
    // at 0.5 in mid-track make the value jump to the second one at 0.5.
    if (!out.keys.empty() && key.time < out.keys.back().time)
      return Fail(error, where, kat, "keys must be in time order");
    out.keys.push_back(key);
  }
  return true;
}

}  // namespace

// Stops at the first problem and returns nullptr, so a caller does not receive a partly read clip.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& where,
                                                       std::string* error) {
  // Exceptions are off, so bad syntax gives a discarded value, tested next; comments in the text
  // are ignored.
  const json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) {
    Fail(error, where, "", "not valid JSON");
    return nullptr;
  }
  if (!doc.is_object()) {
    Fail(error, where, "", "expected an object");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean()) return Fail(error, where, "/loop", "expected true or false"), nullptr;
    clip->loop = doc["loop"].get<bool>();
  }
  if (doc.contains("length")) {
    if (!doc["length"].is_number() || doc["length"].get<float>() < 0)
      return Fail(error, where, "/length", "expected a number of seconds, 0 or more"), nullptr;
    clip->length = doc["length"].get<float>();
  }
  // The list is required but may be empty, which gives a clip that animates nothing.
  if (!doc.contains("tracks") || !doc["tracks"].is_array())
    return Fail(error, where, "/tracks", "expected a list of tracks"), nullptr;
  for (size_t i = 0; i < doc["tracks"].size(); ++i) {
    AnimationTrack t;
    if (!ReadTrack(doc["tracks"][i], "/tracks/" + std::to_string(i), where, t, error)) return nullptr;
    clip->tracks.push_back(std::move(t));
  }
  return clip;
}

}  // namespace engine
