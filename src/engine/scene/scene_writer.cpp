/*
 * Turns live object trees into a document by running the same writing code twice. The first run's
 * output is thrown away; it only gives ids to the objects some reference points at, so the second
 * run can put an id on an object even when the reference to it comes later in the trees. Both runs
 * share a map of the objects inside the trees, filled before either starts, which decides whether
 * a reference becomes a local id or is looked up as a prefab.
 */
#include "engine/scene/scene_writer.h"

#include <unordered_map>

#include "engine/core/world.h"
#include "engine/data/field_values.h"
#include "engine/data/type_name.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {

// The path of go below root ("" for root itself).
std::string PathBelow(const GameObject* root, const GameObject* go) {
  // Climbs from go and puts each name in front: for B under A under root, path is "B", then "A/B".
  // Root's own name is left out.
  std::string path;
  for (const Transform* t = go->transform(); t && t != root->transform(); t = t->parent())
    path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
  return path;
}

class Writer {
 public:
  explicit Writer(const std::vector<GameObject*>& roots) : roots_(roots) {
    for (GameObject* r : roots) Collect(r);
  }

  DataValue Document() {
    // First pass: find which objects are referenced, so they get ids.
    counting_ = true;
    for (GameObject* r : roots_) WriteObject(r);
    counting_ = false;
    DataValue objects = DataValue::Array();
    for (GameObject* r : roots_) objects.Push(WriteObject(r));
    DataValue doc = DataValue::Object();
    doc.Add("objects", std::move(objects));
    return doc;
  }

 private:
  // Enters the whole tree before anything is written, because Reference() must tell inside from
  // outside for objects the writing has not reached yet.
  void Collect(GameObject* go) {
    inside_[go] = "";
    for (Transform* child : go->transform()->children()) Collect(child->gameObject());
  }

  // The handle may hold a component or a game object; both come down to a game object, and an
  // empty handle gives null through the failed casts.
  DataValue Reference(const FieldType& type, const HandleBase& h) {
    Object* target = h.GetObject();
    auto* comp = dynamic_cast<Component*>(target);
    GameObject* go = comp ? comp->gameObject() : dynamic_cast<GameObject*>(target);
    if (!go) return DataValue::Null();
    DataValue ref = DataValue::Object();
    // Tested before isAsset(), so when the written tree is itself an asset, references within it
    // stay local ids.
    if (auto it = inside_.find(go); it != inside_.end()) {
      // Ids are numbered by first reference: "o1", "o2" and so on. The empty() test keeps the
      // first id when more references to the same object follow.
      if (counting_ && it->second.empty()) it->second = "o" + std::to_string(++lastId_);
      ref.Add("ref", DataValue::String(it->second));
    } else if (go->isAsset()) {
      // The prefab's name is looked up by its root, so a target deeper in the prefab also needs
      // the path down from that root.
      GameObject* root = go->transform()->root()->gameObject();
      const std::string name = Resources::PrefabNameOf(root);
      if (name.empty()) return DataValue::Null();
      ref.Add("prefab", DataValue::String(name));
      if (root != go) ref.Add("path", DataValue::String(PathBelow(root, go)));
    } else {
      return DataValue::Null();
    }
    if (type.kind == FieldKind::ComponentRef && comp) {
      const std::string name = ComponentName(comp);
      // Tells apart several components with the same name on one object by counting those before
      // the target. With Image, Button, Image, the second Image gets index 1; index 0 is left out.
      int index = 0;
      for (auto& c : go->components()) {
        if (c.get() == comp) break;
        if (ComponentName(c.get()) == name) ++index;
      }
      ref.Add("component", DataValue::String(name));
      if (index > 0) ref.Add("index", DataValue::Int(index));
    }
    return ref;
  }

  DataValue WriteComponent(Component& c) {
    DataValue out = DataValue::Object();
    out.Add("type", DataValue::String(c.type()->name));
    if (!c.enabled()) out.Add("enabled", DataValue::Bool(false));
    FieldWriteHooks hooks;
    // Routes references found in field values to Reference(), which is how the first run learns
    // what is referenced.
    hooks.reference = [this](const FieldType& t, const HandleBase& h) { return Reference(t, h); };
    DataValue fields = DataValue::Object();
    for (const FieldInfo& f : c.type()->fields) fields.Add(f.name, WriteFieldValue(f.access(c), *f.type, hooks));
    if (fields.size() > 0) out.Add("fields", std::move(fields));
    return out;
  }

  static DataValue Vec(Vector3 v, bool withZ) {
    DataValue a = DataValue::Array();
    a.Push(DataValue::Float32(v.x));
    a.Push(DataValue::Float32(v.y));
    if (withZ) a.Push(DataValue::Float32(v.z));
    return a;
  }

  DataValue WriteTransform(const Transform& t) {
    DataValue out = DataValue::Object();
    // Values at their default are left out, and z is too: position (3, 4, 0) becomes [3, 4]. For
    // scale the z left out is 1, not 0.
    if (t.localPosition() != Vector3{}) out.Add("position", Vec(t.localPosition(), t.localPosition().z != 0));
    if (t.localAngle() != 0) out.Add("angle", DataValue::Float32(t.localAngle()));
    if (t.localScale() != Vector3{1, 1, 1}) out.Add("scale", Vec(t.localScale(), t.localScale().z != 1));
    return out;
  }

  DataValue WriteObject(GameObject* go) {
    DataValue out = DataValue::Object();
    // Written in the second run only, when all ids are known. An object without references still
    // has "" here and gets no id.
    if (const std::string& id = inside_[go]; !id.empty() && !counting_) out.Add("id", DataValue::String(id));
    out.Add("name", DataValue::String(go->name));
    if (go->tag != "Untagged") out.Add("tag", DataValue::String(go->tag));
    if (go->layer() != 0) out.Add("layer", DataValue::Int(go->layer()));
    if (!go->activeSelf()) out.Add("active", DataValue::Bool(false));
    if (DataValue t = WriteTransform(*go->transform()); t.size() > 0) out.Add("transform", std::move(t));
    DataValue comps = DataValue::Array();
    // The transform has its own key above, so it is skipped here, as are components without a
    // registered type or already marked for destruction.
    for (auto& c : go->components())
      if (c.get() != go->transform() && c->type() && !c->destroyRequested()) comps.Push(WriteComponent(*c));
    if (comps.size() > 0) out.Add("components", std::move(comps));
    DataValue children = DataValue::Array();
    for (Transform* child : go->transform()->children())
      if (!child->gameObject()->destroyRequested()) children.Push(WriteObject(child->gameObject()));
    if (children.size() > 0) out.Add("children", std::move(children));
    return out;
  }

  // A reference to the caller's vector, which must outlive the Writer.
  const std::vector<GameObject*>& roots_;
  std::unordered_map<const GameObject*, std::string> inside_;  // object -> id ("" until referenced)
  bool counting_ = false;
  int lastId_ = 0;
};

}  // namespace

DataValue SceneWriter::Write(const std::vector<GameObject*>& roots) { return Writer(roots).Document(); }

}  // namespace engine
