// Loaders of the render module's resources, by file extension under <assets>/resources/:
//   sprites     <name>.png (100 pixels per unit, pivot at the centre) or <name>.sprite.json
//   animations  <name>.anim.json
//   fonts       <name>.ttf, <name>.otf
// The JSON formats are described in assets/README.md.
#include <filesystem>

#include "engine/core/component_registry.h"
#include "engine/data/data_text.h"
#include "engine/data/field_values.h"
#include "engine/render/animation_clip.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/scene/resources.h"

ENGINE_ENUM(engine::SpriteShape, "Image", "Rectangle", "RoundedBox", "Capsule", "Circle", "Polygon");
ENGINE_ENUM(engine::AnimatedProperty, "Scale", "Alpha", "Position");

namespace engine {

namespace {

namespace fs = std::filesystem;

// Puts all errors on one line, as "pointer: message; pointer: message", since a loader can return
// only a single string.
std::string Joined(const std::vector<DataError>& errors) {
  std::string out;
  for (const DataError& e : errors) out += (out.empty() ? "" : "; ") + ShownPointer(e.pointer) + ": " + e.message;
  return out;
}

// Reads an object's members into typed fields; unknown keys are errors.
class MemberReader {
 public:
  // Holds references only: the value and the error collector must outlive the reader.
  MemberReader(const DataValue& obj, DataErrors& errors) : obj_(obj), errors_(errors) {
    if (!obj.isObject()) errors.Add(obj, "an object was expected");
  }
  template <class T>
  void Read(const char* key, T& out) {
    // Noted even when the file lacks the key, so that RejectUnknown knows each key the format has.
    // A missing key leaves out as it was, which makes the caller's initial value the default.
    known_.push_back(key);
    if (const DataValue* v = obj_.Find(key)) ReadFieldValue(&out, *FieldTypeOf<T>(), *v, errors_, {});
  }
  // For values the caller walks itself, such as lists. Null means the key is absent; either way it
  // counts as known.
  const DataValue* Raw(const char* key) {
    known_.push_back(key);
    return obj_.Find(key);
  }
  // Call this after the last Read or Raw: a key not yet asked for would be reported as unknown.
  void RejectUnknown() {
    // The constructor has already reported a value that is not an object.
    if (!obj_.isObject()) return;
    for (const auto& [key, value] : obj_.members())
      if (std::find(known_.begin(), known_.end(), key) == known_.end())
        errors_.Add(value, "unknown key \"" + key + "\"");
  }

 private:
  const DataValue& obj_;
  DataErrors& errors_;
  std::vector<std::string> known_;
};

std::shared_ptr<Sprite> LoadSpriteJson(const std::string& file, std::string& error) {
  std::vector<DataError> list;
  std::optional<DataValue> doc = ReadDataFile(file, file, list);
  if (!doc) return error = Joined(list), nullptr;
  // Errors added through this land in list, so the test of list further down covers the fields and
  // the unknown keys together.
  DataErrors errors(list, file);
  SpriteDesc d;
  MemberReader r(*doc, errors);
  r.Read("shape", d.shape);
  r.Read("size", d.size);
  r.Read("pivot", d.pivot);
  r.Read("cornerRadius", d.cornerRadius);
  r.Read("points", d.points);
  r.Read("color", d.color);
  r.Read("pixelsPerUnit", d.pixelsPerUnit);
  r.Read("smooth", d.smooth);
  std::string image;
  r.Read("image", image);
  r.RejectUnknown();
  // Tested before the picture is opened, so all mistakes in the JSON are reported in one message.
  if (!list.empty()) return error = Joined(list), nullptr;
  if (!image.empty()) {
    // The image path is relative to the sprite file's own folder: "b.png" named in x/a.sprite.json
    // opens x/b.png.
    const std::string png = (fs::path(file).parent_path() / image).string();
    // The picture is loaded as a sprite of its own, from which only the image and the size are
    // taken; the pivot, colour and other fields stay as the JSON gave them.
    auto pixels = Sprite::LoadFromFile(png, d.pixelsPerUnit, &error);
    if (!pixels) return nullptr;
    // Naming an image overrides whatever "shape" the file gave.
    d.shape = SpriteShape::Image;
    d.image = pixels->image();
    // The document is asked, not d.size, because a default size looks the same as one the file
    // set.
    if (!doc->Find("size")) d.size = pixels->size();
  } else if (d.shape == SpriteShape::Image) {
    return error = "/image: a picture sprite needs an \"image\" file", nullptr;
  }
  return Sprite::Create(std::move(d), &error);
}

// Returns false only when there is no usable key list. A bad single key is reported and reading
// goes on, so one load shows several mistakes; the recorded errors still make LoadClipJson fail.
bool ReadTrack(const DataValue& t, AnimationTrack& out, DataErrors& errors) {
  MemberReader r(t, errors);
  r.Read("path", out.path);
  r.Read("property", out.property);
  const DataValue* keys = r.Raw("keys");
  r.RejectUnknown();
  if (!keys || !keys->isArray() || keys->items().empty()) {
    // An absent key has no position of its own, so the error then points at the whole track.
    errors.Add(keys ? *keys : t, "a list of keys [time, x, y, z] was expected");
    return false;
  }
  for (const DataValue& k : keys->items()) {
    if (!k.isArray() || k.items().empty() || k.items().size() > 4) {
      errors.Add(k, "a key [time, x, y, z] was expected");
      continue;
    }
    // Numbers left out stay 0: [0.5, 2] becomes a key at time 0.5 with the value (2, 0, 0).
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.items().size(); ++i) ReadFloat(k.items()[i], v[i], errors);
    // Equal times are allowed: 0, 1, 1 passes, while 0, 1, 0.5 is an error.
    if (!out.keys.empty() && v[0] < out.keys.back().time) errors.Add(k, "keys must be in time order");
    out.keys.push_back({v[0], {v[1], v[2], v[3]}});
  }
  return true;
}

std::shared_ptr<AnimationClip> LoadClipJson(const std::string& file, std::string& error) {
  std::vector<DataError> list;
  std::optional<DataValue> doc = ReadDataFile(file, file, list);
  if (!doc) return error = Joined(list), nullptr;
  DataErrors errors(list, file);
  auto clip = std::make_shared<AnimationClip>();
  MemberReader r(*doc, errors);
  r.Read("loop", clip->loop);
  r.Read("length", clip->length);
  const DataValue* tracks = r.Raw("tracks");
  r.RejectUnknown();
  // As with a track's keys, a missing list is reported at the enclosing value.
  if (!tracks || !tracks->isArray()) errors.Add(tracks ? *tracks : *doc, "a list of tracks was expected");
  else
    for (const DataValue& t : tracks->items()) {
      AnimationTrack track;
      if (ReadTrack(t, track, errors)) clip->tracks.push_back(std::move(track));
    }
  if (clip->length < 0) errors.Add("/length", "a length of 0 or more seconds was expected");
  // One error anywhere discards the whole clip, so callers never get one with tracks missing.
  if (!list.empty()) return error = Joined(list), nullptr;
  return clip;
}

}  // namespace

void RegisterRenderLoaders() {
  Resources::RegisterLoader<Sprite>("Sprite", {".sprite.json", ".png"},
                                    [](const std::string& file, std::string& error) {
                                      // Both extensions share one loader, so the ending decides: a
                                      // bare picture has no JSON to give its pixels per unit and
                                      // takes 100.
                                      if (file.ends_with(".png")) return Sprite::LoadFromFile(file, 100, &error);
                                      return LoadSpriteJson(file, error);
                                    });
  Resources::RegisterLoader<AnimationClip>("AnimationClip", {".anim.json"}, LoadClipJson);
  Resources::RegisterLoader<Font>("Font", {".ttf", ".otf"}, [](const std::string& file, std::string& error) {
    return Font::LoadFromFile(file, &error);
  });
}

}  // namespace engine
