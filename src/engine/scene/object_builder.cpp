/*
 * Turns a parsed scene or prefab document into objects in a World, in two passes. The first walks
 * the data, makes objects and components and reads their fields, but only queues references to
 * objects and components; the second resolves that queue once the ids and paths it needs exist.
 * Errors are collected while the walk goes on, so one build can report many, and a build that
 * added an error destroys what it made. Each file or prefab instance has its own Scope, which
 * keeps its ids and paths apart. Ids and queued references point into the documents, which must
 * outlive the build.
 */
#include "engine/scene/object_builder.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/data/field_values.h"
#include "engine/data/type_name.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physical_limits.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {

constexpr int kMaxPrefabNesting = 16;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string ComponentClassName(std::type_index type) {
  if (type == typeid(Transform)) return "Transform";
  for (const ComponentType* t : ComponentRegistry::Get().All())
    if (t->id == type) return t->name;
  return ShortTypeName(type);
}

// "BoxCollider2D[1]" -> ("BoxCollider2D", 1); false when the index part is malformed.
bool SplitIndexedName(const std::string& key, std::string& name, int& index) {
  // A key without brackets means the first component of its type.
  index = 0;
  name = key;
  const auto open = key.find('[');
  if (open == std::string::npos) return true;
  // The bracket must close the key and hold something. For "A[1]" open is 1 and the size 4, so 3 >
  // 3 is false and the key passes; "A[]" gives 3 > 2 and fails.
  if (key.back() != ']' || open + 2 > key.size() - 1) return false;
  const std::string digits = key.substr(open + 1, key.size() - open - 2);
  // Four digits at most keep the index to 9999, so stoi below cannot overflow and throw.
  if (digits.empty() || digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; }))
    return false;
  name = key.substr(0, open);
  index = std::stoi(digits);
  return true;
}

// Adds the error; returns nullptr so a lookup can fail in one statement.
std::nullptr_t Fail(DataErrors& errors, const DataValue& at, std::string message) {
  errors.Add(at, std::move(message));
  return nullptr;
}

// Here seen is how many matching components the search passed before it ran out: asking for index
// 2 on an object with one match says it "has only 1".
std::string TooFewComponents(const GameObject* go, const std::string& type, int seen) {
  if (seen == 0) return Quote(go->name) + " has no " + type + " component";
  return Quote(go->name) + " has only " + std::to_string(seen) + " " + type + " component" + (seen == 1 ? "" : "s");
}

}  // namespace

// The working state of a build. Scopes, documents and queued references are tied together by raw
// pointers, so they are kept here, side by side, until the builder is destroyed.
struct ObjectBuilder::Impl {
  // The ids and paths of one file: the scene, or one prefab instance.
  struct Scope {
    std::string file;
    GameObject* base = nullptr;      // a prefab's root; paths are relative to it
    std::vector<GameObject*> roots;  // a scene's roots; paths start with a root's name
    struct Id {
      GameObject* object;
      const DataValue* at;  // the documents outlive the build
    };
    std::unordered_map<std::string, Id> ids;
    std::optional<DataErrors> sink;  // made on first use, once file is set
  };

  // A reference that was read but not yet resolved. It keeps the component, the field and the
  // indices of the element instead of the element's address, because a list that grows after this
  // entry is queued may move its elements.
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    std::vector<size_t> indices;
    const DataValue* value;
    Scope* scope;
    // Cleared when an override reads the same field again; ResolveAll then passes over the entry.
    bool live = true;
  };

  World& world;
  bool asAssets;
  std::vector<DataError>& errors;
  // A deque, because adding at its end leaves references to earlier scopes valid: an outer scope
  // is still in use while a nested prefab adds its own, and queued references hold Scope pointers
  // until Finish.
  std::deque<Scope> scopes;
  std::vector<PendingRef> pending;
  std::vector<GameObject*> created;                         // top-level objects, destroyed on failure
  std::vector<std::string> prefabStack;                     // prefabs being instanced, to catch cycles
  std::vector<std::shared_ptr<const DataValue>> documents;  // keeps prefab files alive
  // The caller's list may already hold errors, so a build has failed only when the list has grown
  // past this count.
  size_t errorsAtStart = 0;
  size_t objectsMade = 0;
  // Bodies counted as they are added (the scene's limit), not by a cast of every component after.
  const ComponentType* bodyType = ComponentRegistry::Get().Find(typeid(Rigidbody2D));
  size_t bodiesMade = 0;
  size_t objectLimit = ObjectBuilder::kDefaultObjectLimit;

  // The field being read, for the hooks below (made once: a std::function per field read cost
  // two allocations).
  struct Reading {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    Scope* scope = nullptr;
  } reading;
  FieldReadHooks hooks;

  Impl(World& w, bool assets, std::vector<DataError>& e) : world(w), asAssets(assets), errors(e) {
    // The target may stand further on in the file, so it is not looked up yet. The address of v is
    // kept, not a copy.
    hooks.reference = [this](const FieldType&, const std::vector<size_t>& indices, const DataValue& v) {
      pending.push_back({reading.component, reading.field, indices, &v, reading.scope});
    };
    // Resources are loaded during the walk, as they do not depend on the objects being built. A
    // failed load and a resource of the wrong type each add one error and give nullptr.
    hooks.resource = [this](const FieldType& type, const DataValue& v) -> std::shared_ptr<Resource> {
      DataErrors& sink = Sink(*reading.scope);
      std::string why;
      std::shared_ptr<Resource> r = Resources::Load(v.asString(), type.target, &why);
      if (!r) sink.Add(v, why);
      else if (!type.acceptsResource(r.get()))
        sink.Add(v, Quote(v.asString()) + " is not a " + Resources::TypeName(type.target));
      else return r;
      return nullptr;
    };
  }

  // One sink per file, not a copy of its name for every value read.
  DataErrors& Sink(Scope& s) {
    if (!s.sink) s.sink.emplace(errors, s.file);
    return *s.sink;
  }
  bool failed() const { return errors.size() != errorsAtStart; }

  // The allowed keys as views: their lengths are known where they are written, so most keys are
  // told apart without comparing a character.
  bool CheckKeys(const DataValue& v, std::initializer_list<std::string_view> allowed, Scope& scope) {
    // Reports each unknown key and goes on. The callers here do not use the result: the known keys
    // are still read, and the added error is what fails the build.
    bool ok = true;
    for (const auto& [key, value] : v.members()) {
      if (std::find(allowed.begin(), allowed.end(), std::string_view(key)) != allowed.end()) continue;
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + Quote(std::string(a));
      Sink(scope).Add(value, "unknown key " + Quote(key) + "; expected one of " + list);
      ok = false;
    }
    return ok;
  }

  // nullptr means that the key is absent or that its value has the wrong kind, and only the second
  // adds an error. Callers that must tell the two apart also ask Find.
  const DataValue* Member(const DataValue& v, const char* key, DataValue::Kind kind, Scope& scope) {
    const DataValue* m = v.Find(key);
    if (!m) return nullptr;
    const bool ok = kind == DataValue::Kind::Float ? m->isNumber() : m->kind() == kind;
    if (!ok) {
      Sink(scope).Add(*m, std::string("expected ") + DataValue::KindName(kind) + ", found " + m->kindName());
      return nullptr;
    }
    return m;
  }

  GameObject* NewObject(const std::string& name, Transform* parent) {
    if (parent) return world.CreateGameObject(name, parent);
    GameObject* go = asAssets ? world.CreateAsset(name) : world.CreateGameObject(name);
    // Objects with a parent are not recorded: Finish destroys the ones listed here and relies on
    // their children going with them.
    created.push_back(go);
    return go;
  }

  void RegisterId(const DataValue& v, GameObject* go, Scope& scope) {
    const DataValue* id = Member(v, "id", DataValue::Kind::String, scope);
    if (!id) return;
    if (id->asString().empty()) {
      Sink(scope).Add(*id, "expected a non-empty id");
      return;
    }
    // The first object with an id keeps it. try_emplace leaves that entry alone, so the message
    // can show where the id was first used.
    auto [it, fresh] = scope.ids.try_emplace(id->asString(), Scope::Id{go, id});
    if (!fresh)
      Sink(scope).Add(
          *id, "the id " + Quote(id->asString()) + " is already used at " + ShownPointer(it->second.at->pointer()));
  }

  // ---- object properties shared by objects, instances and overrides ----

  void ApplyLayer(const DataValue& v, GameObject* go, Scope& scope) {
    // A number outside the range falls through to the last branch, whose message shows the number
    // itself: 40 ends in "found 40", while a value that is no integer ends in the name of its
    // kind.
    if (v.isInt() && v.asInt() >= 0 && v.asInt() < 32) {
      go->SetLayer(static_cast<int>(v.asInt()));
    } else if (v.isString()) {
      const int layer = LayerMask::NameToLayer(v.asString());
      if (layer < 0)
        Sink(scope).Add(v, "unknown layer " + Quote(v.asString()) + " (layers are named in settings/layers.json)");
      else go->SetLayer(layer);
    } else {
      Sink(scope).Add(v, std::string("expected a layer name or a layer number 0..31, found ") +
                             (v.isInt() ? std::to_string(v.asInt()) : v.kindName()));
    }
  }

  // Keys that are left out keep the object's present values, which for an instance are the
  // prefab's own. A part is set only after it has passed its range check and been read.
  void ApplyTransform(const DataValue& v, GameObject* go, Scope& scope) {
    if (!v.isObject()) {
      Sink(scope).Add(v, std::string("expected an object {\"position\", \"angle\", \"scale\"}, found ") + v.kindName());
      return;
    }
    CheckKeys(v, {"position", "angle", "scale"}, scope);
    DataErrors& sink = Sink(scope);
    Transform* t = go->transform();
    using namespace physical_limits;
    Vector3 p;
    if (const DataValue* pos = v.Find("position");
        pos && CheckNumbersInRange(*pos, -kMaxPosition, kMaxPosition, sink) && ReadVector3(*pos, p, sink))
      t->SetLocalPosition(p);
    float angle = 0;
    if (const DataValue* a = v.Find("angle"); a && ReadFloat(*a, angle, sink)) t->SetLocalAngle(angle);
    if (const DataValue* s = v.Find("scale");
        s && CheckNumbersInRange(*s, -kMaxScale, kMaxScale, sink) && ReadVector3(*s, p, sink)) {
      // p also served for the position, so z is set whatever was left in it: a scale of [2, 3]
      // becomes (2, 3, 1).
      if (s->size() == 2) p.z = 1;
      t->SetLocalScale(p);
    }
  }

  // With rename false the name is left alone, because NewObject has already given it. Instances
  // and overrides pass true and run after the prefab's objects are built, so the outer file's
  // values win. Queued paths are resolved later still, and so see the new names.
  void ApplyProperties(const DataValue& v, GameObject* go, Scope& scope, bool rename) {
    if (rename)
      if (const DataValue* n = Member(v, "name", DataValue::Kind::String, scope)) go->name = n->asString();
    if (const DataValue* tag = Member(v, "tag", DataValue::Kind::String, scope)) go->tag = tag->asString();
    if (const DataValue* layer = v.Find("layer")) ApplyLayer(*layer, go, scope);
    if (const DataValue* t = v.Find("transform")) ApplyTransform(*t, go, scope);
    if (const DataValue* active = Member(v, "active", DataValue::Kind::Bool, scope)) go->SetActive(active->asBool());
  }

  // ---- components and fields ----

  void ForgetPending(Component* c, const FieldInfo* f) {
    // Covers the field with all its elements. If a prefab lists three references and the override
    // gives one, the old entries for elements 1 and 2 would otherwise still be resolved, and an
    // error in one of them would fail the build over a value that was replaced.
    for (PendingRef& p : pending)
      if (p.component == c && p.field == f) p.live = false;
  }

  // overriding: the field may already wait for references read earlier, which it forgets.
  void ReadField(Component* c, const FieldInfo& f, const DataValue& value, Scope& scope, bool overriding) {
    if (overriding) ForgetPending(c, &f);
    DataErrors& sink = Sink(scope);
    // The hooks learn from here which field they serve, so this must be set before ReadFieldValue
    // can call them.
    reading = {c, &f, &scope};
    // A value out of range ends the read before the field is touched.
    if (!CheckFieldRange(f, value, sink)) return;
    ReadFieldValue(f.access(*c), *f.type, value, sink, hooks);
  }

  // An unknown field is reported with the names the type does have, and the remaining fields are
  // still read.
  void ReadFields(Component* c, const DataValue& fields, Scope& scope, bool overriding) {
    if (!fields.isObject()) {
      Sink(scope).Add(fields, std::string("expected an object of field values, found ") + fields.kindName());
      return;
    }
    for (const auto& [name, value] : fields.members()) {
      const FieldInfo* f = c->type()->FindField(name);
      if (!f) {
        std::string known;
        for (const FieldInfo& fi : c->type()->fields) known += (known.empty() ? "" : ", ") + fi.name;
        Sink(scope).Add(value, c->type()->name + " has no field " + Quote(name) +
                                   (known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
        continue;
      }
      ReadField(c, *f, value, scope, overriding);
    }
  }

  void AddComponentFrom(GameObject* go, const DataValue& v, Scope& scope) {
    if (!v.isObject()) {
      Sink(scope).Add(v, std::string("expected a component {\"type\": ..., \"fields\": {...}}, found ") + v.kindName());
      return;
    }
    CheckKeys(v, {"type", "enabled", "fields"}, scope);
    const DataValue* typeName = Member(v, "type", DataValue::Kind::String, scope);
    if (!typeName) {
      // Member has already reported a type of the wrong kind, so only a missing one is reported
      // here.
      if (!v.Find("type")) Sink(scope).Add(v, "expected a \"type\" naming the component class");
      return;
    }
    if (typeName->asString() == "Transform") {
      Sink(scope).Add(*typeName, "every object has a Transform: set it with the object's \"transform\" key");
      return;
    }
    const ComponentType* type = ComponentRegistry::Get().Find(typeName->asString());
    if (!type) {
      Sink(scope).Add(*typeName, "unknown component type " + Quote(typeName->asString()));
      return;
    }
    // The component joins its object before its fields are read, because queued references need
    // its final address.
    Component* c = go->AddComponent(type->create(), type);
    // Counted here, the one place where components are added, so bodies inside prefabs and those
    // added by overrides are included.
    if (type == bodyType) ++bodiesMade;
    if (const DataValue* enabled = Member(v, "enabled", DataValue::Kind::Bool, scope)) c->SetEnabled(enabled->asBool());
    if (const DataValue* fields = v.Find("fields")) ReadFields(c, *fields, scope, false);
  }

  template <class F>
  void ForEachItem(const DataValue& v, const char* what, Scope& scope, F&& f) {
    if (!v.isArray()) {
      Sink(scope).Add(v, std::string("expected an array of ") + what + ", found " + v.kindName());
      return;
    }
    for (const DataValue& item : v.items()) f(item);
  }

  // Adds to what the object already has, which is how an override extends a prefab. The scope
  // passed in is that of the file holding v, so new children register their ids there and not in
  // the prefab's scope.
  void AddParts(const DataValue& v, GameObject* go, Scope& scope) {
    if (const DataValue* comps = v.Find("components"))
      ForEachItem(*comps, "components", scope, [&](const DataValue& c) { AddComponentFrom(go, c, scope); });
    if (const DataValue* children = v.Find("children"))
      ForEachItem(*children, "objects", scope, [&](const DataValue& c) { BuildObject(c, go->transform(), scope); });
  }

  // ---- objects and prefab instances ----

  // A prefab that is missing or broken: one error here, and the prefab's own errors.
  void PrefabFailure(const DataValue& at, const std::string& name, std::vector<DataError>& fileErrors, Scope& scope) {
    const std::string file = Resources::PrefabFileName(name);
    // A missing file is recognised by this exact message, so changing the text where it is
    // produced would change which report is given here. An empty error list is treated the same
    // way.
    const bool missing = fileErrors.size() == 1 && fileErrors[0].message == "cannot open the file";
    if (missing || fileErrors.empty()) {
      Sink(scope).Add(at, "no prefab " + Quote(name) + " (there is no file " + file + ")");
      return;
    }
    Sink(scope).Add(at, "the prefab " + Quote(name) + " has errors (" + file + ")");
    // These count as errors of this build too. A broken prefab that is used twice adds them twice,
    // and Finish passes the list to DedupeErrors.
    for (DataError& e : fileErrors) errors.push_back(std::move(e));
  }

  // Builds v and everything below it, going depth first through AddParts. nullptr means that
  // nothing was made for v, with the reason already reported.
  GameObject* BuildObject(const DataValue& v, Transform* parent, Scope& scope) {
    if (!v.isObject()) {
      Sink(scope).Add(v, std::string("expected an object {\"name\": ...}, found ") + v.kindName());
      return nullptr;
    }
    // Tested before the count goes up: an instance is not counted itself, but its root is when
    // BuildPrefabRoot calls back into this method.
    if (v.Find("prefab")) return BuildInstance(v, parent, scope);
    // With a limit of 3, the fourth object raises the count to 4 and is reported; the fifth raises
    // it to 5 and is dropped without a second message.
    if (++objectsMade > objectLimit) {
      // Prefabs that contain many of each other grow as a power: stop before memory runs out.
      if (objectsMade == objectLimit + 1)
        Sink(scope).Add(v, "more than " + std::to_string(objectLimit) + " objects in one file (with its prefabs)");
      return nullptr;
    }
    CheckKeys(v, {"id", "name", "tag", "layer", "active", "transform", "components", "children"}, scope);
    const DataValue* name = Member(v, "name", DataValue::Kind::String, scope);
    GameObject* go = NewObject(name ? name->asString() : "GameObject", parent);
    RegisterId(v, go, scope);
    ApplyProperties(v, go, scope, false);
    AddParts(v, go, scope);
    return go;
  }

  // Two scopes meet here. The entry v belongs to the outer file, so its id, properties and
  // overrides use outer, while the prefab's own contents are built in inner.
  GameObject* BuildInstance(const DataValue& v, Transform* parent, Scope& outer) {
    CheckKeys(v, {"prefab", "id", "name", "tag", "layer", "active", "transform", "overrides"}, outer);
    const DataValue* prefab = Member(v, "prefab", DataValue::Kind::String, outer);
    if (!prefab) return nullptr;
    const std::string& name = prefab->asString();
    // The stack holds only the prefabs being instanced at this moment, so one prefab may stand
    // twice side by side. A scene with A that holds B that holds A is refused at the second A.
    if (std::find(prefabStack.begin(), prefabStack.end(), name) != prefabStack.end()) {
      Sink(outer).Add(*prefab, "the prefab " + Quote(name) + " contains itself");
      return nullptr;
    }
    // With 16 prefabs on the stack, the seventeenth is refused.
    if (static_cast<int>(prefabStack.size()) >= kMaxPrefabNesting) {
      Sink(outer).Add(*prefab, "the prefab " + Quote(name) + " is nested more than " +
                                   std::to_string(kMaxPrefabNesting) + " prefabs deep (the nesting limit)");
      return nullptr;
    }
    std::vector<DataError> fileErrors;
    std::shared_ptr<const DataValue> doc = Resources::PrefabDocument(name, fileErrors);
    if (!doc) {
      PrefabFailure(*prefab, name, fileErrors, outer);
      return nullptr;
    }
    // Kept until the builder goes, since ids and queued references in the new scope will point
    // into this document.
    documents.push_back(doc);
    Scope& inner = scopes.emplace_back();
    inner.file = Resources::PrefabFileName(name);
    prefabStack.push_back(name);
    GameObject* root = BuildPrefabRoot(*doc, parent, inner);
    prefabStack.pop_back();
    if (!root) return nullptr;
    // The same object may also have an id in the prefab's own scope; the two are independent.
    RegisterId(v, root, outer);
    // Properties of the instance come first, then its overrides, so an override with the path ""
    // has the last word on the root.
    ApplyProperties(v, root, outer, true);
    if (const DataValue* overrides = Member(v, "overrides", DataValue::Kind::Object, outer))
      for (const auto& [path, entry] : overrides->members()) ApplyOverride(root, name, path, entry, outer);
    return root;
  }

  GameObject* BuildPrefabRoot(const DataValue& doc, Transform* parent, Scope& scope) {
    if (!doc.isObject()) {
      Sink(scope).Add(doc, std::string("expected a prefab {\"root\": {...}}, found ") + doc.kindName());
      return nullptr;
    }
    CheckKeys(doc, {"root"}, scope);
    const DataValue* root = doc.Find("root");
    if (!root) {
      Sink(scope).Add(doc, "expected a \"root\" object");
      return nullptr;
    }
    // base stays null while the tree is being built, and FindByPath takes a null base to mean a
    // scene. Paths of this scope can therefore be looked up only after this line.
    scope.base = BuildObject(*root, parent, scope);
    return scope.base;
  }

  void ApplyOverride(GameObject* root, const std::string& prefab, const std::string& path, const DataValue& entry,
                     Scope& scope) {
    // An empty path is the root; others lead down from it, such as "Body/Arm".
    Transform* target = path.empty() ? root->transform() : root->transform()->Find(path);
    if (!target) {
      Sink(scope).Add(entry, "the prefab " + Quote(prefab) + " has no object " + Quote(path));
      return;
    }
    if (!entry.isObject()) {
      Sink(scope).Add(entry, std::string("expected an object of overrides, found ") + entry.kindName());
      return;
    }
    CheckKeys(entry,
              {"id", "name", "tag", "layer", "active", "transform", "fields", "enabled", "components", "children"},
              scope);
    GameObject* go = target->gameObject();
    RegisterId(entry, go, scope);
    ApplyProperties(entry, go, scope, true);
    // Must come before AddParts: an index such as "BoxCollider2D[1]" then counts the components
    // the object had before this entry, not those the entry adds.
    OverrideComponents(go, entry, scope);
    AddParts(entry, go, scope);
  }

  // The component an override names ("HealthScript", "BoxCollider2D[1]"), or nullptr.
  Component* OverriddenComponent(GameObject* go, const std::string& key, const DataValue& at, Scope& scope) {
    std::string typeName;
    int index = 0;
    if (!SplitIndexedName(key, typeName, index)) {
      Sink(scope).Add(at, "expected a component type, or a type and an index such as \"BoxCollider2D[1]\"");
      return nullptr;
    }
    int seen = 0;
    // seen goes up only on a match of the type name, so the index counts within one type: [1] is
    // the second BoxCollider2D, whatever stands between them.
    for (auto& c : go->components())
      if (c->type() && c->type()->name == typeName && seen++ == index) return c.get();
    Sink(scope).Add(at, TooFewComponents(go, typeName, seen));
    return nullptr;
  }

  void OverrideComponents(GameObject* go, const DataValue& entry, Scope& scope) {
    if (const DataValue* fields = Member(entry, "fields", DataValue::Kind::Object, scope))
      for (const auto& [key, values] : fields->members())
        if (Component* c = OverriddenComponent(go, key, values, scope)) ReadFields(c, values, scope, true);
    // In an override this key maps component names to booleans, unlike the single boolean of a
    // component entry.
    if (const DataValue* enabled = Member(entry, "enabled", DataValue::Kind::Object, scope))
      for (const auto& [key, value] : enabled->members()) {
        Component* c = OverriddenComponent(go, key, value, scope);
        if (!c) continue;
        if (value.isBool()) c->SetEnabled(value.asBool());
        else Sink(scope).Add(value, std::string("expected a boolean, found ") + value.kindName());
      }
  }

  // ---- references ----

  GameObject* FindByPath(Scope& scope, const std::string& path) {
    // In a prefab the path starts below the root, and "" is the root itself, so renaming the root
    // does not disturb it.
    if (scope.base) {
      if (path.empty()) return scope.base;
      Transform* t = scope.base->transform()->Find(path);
      return t ? t->gameObject() : nullptr;
    }
    // In a scene "A/B/C" splits into the root "A" and the rest "B/C". Roots may share a name, so
    // when one lacks the rest the next is tried. Without a slash the first root of that name is
    // taken.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* r : scope.roots) {
      if (r->name != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }

  GameObject* RefTarget(const DataValue& v, Scope& scope) {
    DataErrors& sink = Sink(scope);
    const DataValue* path = Member(v, "path", DataValue::Kind::String, scope);
    // Member has reported the bad path; going on would treat it as absent and follow only the rest
    // of the reference.
    if (v.Find("path") && !path) return nullptr;
    GameObject* go = nullptr;
    if (v.Find("ref") && v.Find("prefab")) return Fail(sink, v, "give either \"ref\" or \"prefab\", not both");
    if (const DataValue* ref = v.Find("ref")) {
      if (!ref->isString()) return Fail(sink, *ref, std::string("expected an id, found ") + ref->kindName());
      // Only ids from the file that wrote the reference are known here; an object inside a prefab
      // instance is reached by adding a path to the instance's id.
      auto it = scope.ids.find(ref->asString());
      if (it == scope.ids.end())
        return Fail(sink, *ref, "no object with the id " + Quote(ref->asString()) + " in this file");
      go = it->second.object;
    } else if (const DataValue* prefab = v.Find("prefab")) {
      if (!prefab->isString())
        return Fail(sink, *prefab, std::string("expected a prefab name, found ") + prefab->kindName());
      std::vector<DataError> fileErrors;
      // The reference leads to the object LoadPrefab returns; no instance is built for it here.
      go = Resources::LoadPrefab(prefab->asString(), &fileErrors);
      if (!go) {
        PrefabFailure(*prefab, prefab->asString(), fileErrors, scope);
        return nullptr;
      }
    } else if (path) {
      go = FindByPath(scope, path->asString());
      if (!go) sink.Add(*path, "no object at the path " + Quote(path->asString()));
      // A path on its own is complete at this point. Returning keeps it from being followed again
      // below.
      return go;
    } else {
      return Fail(sink, v, "expected {\"ref\": id}, {\"path\": \"A/B\"} or {\"prefab\": name}");
    }
    // Beside "ref" or "prefab" the path starts at the object just found: {"ref": "boss", "path":
    // "Body/Gun"} looks for Body under boss.
    if (path && !path->asString().empty()) {
      Transform* t = go->transform()->Find(path->asString());
      if (!t) return Fail(sink, *path, Quote(go->name) + " has no child at " + Quote(path->asString()));
      go = t->gameObject();
    }
    return go;
  }

  Object* RefComponent(const DataValue& v, GameObject* go, const FieldType& type, Scope& scope) {
    DataErrors& sink = Sink(scope);
    const DataValue* comp = Member(v, "component", DataValue::Kind::String, scope);
    const DataValue* idx = Member(v, "index", DataValue::Kind::Int, scope);
    if ((v.Find("component") && !comp) || (v.Find("index") && !idx)) return nullptr;
    // Clamped before the cast so that a large number cannot wrap: -5 becomes -1 and is refused
    // below, and 5000000000 becomes 1048576, which ends as too few components.
    int index = idx ? static_cast<int>(std::clamp<int64_t>(idx->asInt(), -1, 1 << 20)) : 0;
    if (index < 0) return Fail(sink, *idx, "expected an index of 0 or more");
    int seen = 0;
    for (auto& c : go->components()) {
      // A "component" key selects by name; without it, whatever the field accepts is a candidate.
      // The index counts only the components that pass this line.
      if (comp ? ComponentName(c.get()) != comp->asString() : !type.accepts(c.get())) continue;
      // Reached only with a name given. A named component that does not fit the field is an error
      // and is not skipped in favour of a later one.
      if (!type.accepts(c.get()))
        return Fail(
            sink, *comp,
            "a " + comp->asString() + " is not a " + ComponentClassName(type.target) + " (the field needs one)");
      if (seen++ == index) return c.get();
    }
    const std::string what = comp ? comp->asString() : ComponentClassName(type.target);
    sink.Add(v, TooFewComponents(go, what, seen));
    return nullptr;
  }

  void Resolve(PendingRef& p) {
    const DataValue& v = *p.value;
    CheckKeys(v, {"ref", "path", "prefab", "component", "index"}, *p.scope);
    GameObject* go = RefTarget(v, *p.scope);
    if (!go) return;
    const FieldType* type = nullptr;
    // Finds the element again from its indices, as the queue holds no address. When it cannot be
    // found, the reference is dropped without an error.
    void* slot = FieldElement(p.field->access(*p.component), *p.field->type, p.indices, &type);
    if (!slot) return;
    Object* target = go;
    if (type->kind == FieldKind::ComponentRef) {
      // Without "component" and "index" this is the first component on the object that the field
      // accepts.
      target = RefComponent(v, go, *type, *p.scope);
    } else if (v.Find("component") || v.Find("index")) {
      Sink(*p.scope).Add(v, "this field holds an object: \"component\" and \"index\" do not apply");
      return;
    }
    // The cast needs the element to be a handle, which holds as long as only reference fields
    // reach the reference hook. When target is null the error has been added and the handle keeps
    // its value.
    if (target) static_cast<HandleBase*>(slot)->Reset(target);
  }

  void ResolveAll() {
    // Resolving may load prefabs, which never adds to this builder's list.
    for (size_t i = 0; i < pending.size(); ++i)
      if (pending[i].live) Resolve(pending[i]);
    pending.clear();
  }

  // On failure: every object made is destroyed (before any component woke).
  bool Finish() {
    // Comes before the test for failure, because resolving adds errors of its own.
    ResolveAll();
    if (!failed()) return true;
    // Errors the caller had before the build are outside the range passed here.
    DedupeErrors(errors, errorsAtStart);
    for (GameObject* go : created) world.Destroy(go);
    created.clear();
    return false;
  }
};

ObjectBuilder::ObjectBuilder(World& world, bool asAssets, std::vector<DataError>& errors)
    : impl_(std::make_unique<Impl>(world, asAssets, errors)) {}

ObjectBuilder::~ObjectBuilder() = default;

void ObjectBuilder::SetObjectLimit(size_t limit) { impl_->objectLimit = limit; }

std::vector<GameObject*> ObjectBuilder::BuildScene(const DataValue& doc, const std::string& file) {
  Impl& b = *impl_;
  // Lives until the method returns, so components wake only after Finish has filled in their
  // references or destroyed them.
  World::ConstructionScope wake(b.world);
  b.errorsAtStart = b.errors.size();
  Impl::Scope& scope = b.scopes.emplace_back();
  scope.file = file;
  if (!doc.isObject()) {
    b.Sink(scope).Add(doc, std::string("expected a scene {\"objects\": [...]}, found ") + doc.kindName());
    // Nothing has been created yet, so there is nothing for Finish to undo.
    return {};
  }
  b.CheckKeys(doc, {"objects"}, scope);
  const DataValue* objects = doc.Find("objects");
  if (!objects) b.Sink(scope).Add(doc, "expected an \"objects\" array");
  else
    b.ForEachItem(*objects, "objects", scope, [&](const DataValue& v) {
      // An entry that could not be built is left out; its error already makes the build fail.
      if (GameObject* go = b.BuildObject(v, nullptr, scope)) scope.roots.push_back(go);
    });
  const size_t bodies = b.bodiesMade;
  // Tested once, after the whole scene with its prefabs is built. BuildPrefab has no such test.
  if (bodies > kMaxSceneBodies)
    b.Sink(scope).Add(*objects, std::to_string(bodies) + " physics bodies, more than a scene may hold (" +
                                    std::to_string(kMaxSceneBodies) + ")");
  if (!b.Finish()) return {};
  return scope.roots;
}

GameObject* ObjectBuilder::BuildPrefab(const DataValue& doc, const std::string& file,
                                       const std::function<void(GameObject*)>& onRoot) {
  Impl& b = *impl_;
  World::ConstructionScope wake(b.world);
  b.errorsAtStart = b.errors.size();
  Impl::Scope& scope = b.scopes.emplace_back();
  scope.file = file;
  GameObject* root = b.BuildPrefabRoot(doc, nullptr, scope);
  // The tree is complete here, but its queued references are not yet set. If Finish then fails,
  // this root is destroyed and nullptr returned, so a caller that kept the pointer must drop it.
  if (root && onRoot) onRoot(root);
  if (!b.Finish()) return nullptr;
  return root;
}

}  // namespace engine
