// The component registry: one declaration per component type, naming its serialised fields.
// The scene loader, Instantiate's copier and the asset checker all read this declaration.
//
//   ENGINE_COMPONENT(HealthScript,
//       ENGINE_FIELD(HealthScript, health),
//       ENGINE_FIELD(HealthScript, SPR_S_C));
//
// The declaration is a function (DeclareHealthScript) that registers nothing by itself: a
// floor's list adds it, and main() calls the lists in a stated order:
//
//   ENGINE_ADD_COMPONENT(registry, HealthScript);
//
// Field types: bool, int, float, std::string, Vector2, Vector3, Color, enums declared with
// ENGINE_ENUM, Handle<GameObject>, Handle<any component>, std::shared_ptr<any Resource>,
// records (plain structs of these, declared with ENGINE_RECORD), and std::vector of any of these.
//
// A type may also name operations that scene data can call (a button's onClick):
//
//   ENGINE_METHODS(GUIManager, ENGINE_METHOD(GUIManager, click_Pause));
//
// and the list adds them after the type: ENGINE_ADD_METHODS(registry, GUIManager).
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/handler_mask.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resource.h"

namespace engine {

class Component;
class GameObject;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,
  Enum,
  ObjectRef,
  ComponentRef,
  Resource,
  List,
  Record
};

struct EnumInfo {
  std::vector<std::string> names;  // index = value
};

template <class E>
struct EnumTraits;  // specialised by ENGINE_ENUM
template <class R>
struct RecordTraits;  // specialised by ENGINE_RECORD

struct FieldType;

// One member of a record: its name, type and place inside the record.
struct RecordMember {
  std::string name;
  const FieldType* type;
  void* (*access)(void* record);
};

struct RecordInfo {
  std::string name;  // the C++ type, for messages
  std::vector<RecordMember> members;
  // Checks a record just read; an empty answer means it is fine.
  std::string (*validate)(const void* record) = nullptr;
};

// Describes the C++ type of one field; everything data code needs to read, write and copy it.
struct FieldType {
  FieldKind kind;
  const EnumInfo* enumInfo = nullptr;        // Enum
  std::type_index target = typeid(void);     // ComponentRef: component class; Resource: resource class
  bool (*accepts)(const Object*) = nullptr;  // ComponentRef / Resource: is this the right class?
  void (*assign)(void* dst, const void* src) = nullptr;
  // Resource fields: read and write through the Resource base.
  std::shared_ptr<Resource> (*getResource)(const void* field) = nullptr;
  void (*setResource)(void* field, std::shared_ptr<Resource> value) = nullptr;
  bool (*acceptsResource)(const Resource*) = nullptr;
  // Record fields.
  const RecordInfo* record = nullptr;
  // List fields.
  const FieldType* element = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(Component&)> access;
  // The values a data file may give (each number of a vector or list); outside them the
  // loader and the asset checker refuse the value. Physical values have one, so that a
  // finite but absurd number (a mass of 1e38) never reaches the physics.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

// An operation scene data may call; `argument` is the call's text argument (empty for none).
// Returns false with *why when the argument does not fit.
struct MethodInfo {
  std::string name;
  std::function<bool(Component&, const std::string& argument, std::string* why)> call;
};

// The field with the range of values a data file may give it.
inline FieldInfo InRange(FieldInfo field, double min, double max) {
  field.min = min;
  field.max = max;
  return field;
}

struct ComponentType {
  std::string name;
  std::type_index id = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  uint16_t handlers = kAllHandlers;  // HandlerBit flags the class overrides
  const FieldInfo* FindField(const std::string& fieldName) const;
  // The named callable operation, or nullptr.
  const MethodInfo* FindMethod(const std::string& methodName) const;
};

// Registry of every component type known by name.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  const ComponentType& Register(ComponentType type);
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(const std::type_info& id) const;
  std::vector<const ComponentType*> All() const;
  // Adds callable operations to a registered type (false when the type is not registered).
  bool AddMethods(const std::type_info& id, std::vector<MethodInfo> methods);

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
  // Lookups by type and by name, hashed: every object built from data asks them per component.
  std::unordered_map<std::type_index, const ComponentType*> byId_;
  std::unordered_map<std::string, const ComponentType*> byName_;
};

const ComponentType* FindComponentType(const std::type_info& id);

// ---- building field types from C++ types ----

namespace detail {
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using type = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using type = T;
};

template <class T>
void Assign(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
concept IsRecord = requires {
  RecordTraits<T>::info();
};
}  // namespace detail

template <class T>
const FieldType* FieldTypeOf();

namespace detail {
template <class T>
FieldType MakeFieldType() {
  FieldType f{FieldKind::Bool};
  f.assign = &Assign<T>;
  if constexpr (std::is_same_v<T, bool>) f.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int>) f.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<T, float>) f.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<T, std::string>) f.kind = FieldKind::String;
  else if constexpr (std::is_same_v<T, Vector2>) f.kind = FieldKind::Vector2;
  else if constexpr (std::is_same_v<T, Vector3>) f.kind = FieldKind::Vector3;
  else if constexpr (std::is_same_v<T, Color>) f.kind = FieldKind::Color;
  else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(int), "serialised enums are int-sized");
    f.kind = FieldKind::Enum;
    f.enumInfo = &EnumTraits<T>::info();
  } else if constexpr (IsHandle<T>::value) {
    using Target = typename IsHandle<T>::type;
    f.kind = std::is_same_v<Target, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    f.target = typeid(Target);
    f.accepts = [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; };
  } else if constexpr (IsSharedPtr<T>::value) {
    using Target = typename IsSharedPtr<T>::type;
    static_assert(std::is_base_of_v<Resource, Target>);
    f.kind = FieldKind::Resource;
    f.target = typeid(Target);
    f.getResource = [](const void* p) -> std::shared_ptr<Resource> { return *static_cast<const T*>(p); };
    f.setResource = [](void* p, std::shared_ptr<Resource> r) {
      *static_cast<T*>(p) = std::dynamic_pointer_cast<Target>(r);
    };
    f.acceptsResource = [](const Resource* r) { return dynamic_cast<const Target*>(r) != nullptr; };
  } else if constexpr (IsRecord<T>) {
    f.kind = FieldKind::Record;
    f.record = &RecordTraits<T>::info();
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::type;
    f.kind = FieldKind::List;
    f.element = FieldTypeOf<E>();
    f.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
    f.resize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
    f.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
  } else {
    static_assert(sizeof(T) == 0, "unsupported serialised field type");
  }
  return f;
}
}  // namespace detail

template <class T>
const FieldType* FieldTypeOf() {
  static const FieldType type = detail::MakeFieldType<T>();
  return &type;
}

template <class C, class M>
FieldInfo MakeField(std::string name, M C::*member) {
  return FieldInfo{std::move(name), FieldTypeOf<M>(),
                   [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); }};
}

// Turns a call's text argument into a C++ value.
bool ParseMethodArgument(const std::string& text, bool& out, std::string* why);
bool ParseMethodArgument(const std::string& text, int& out, std::string* why);
bool ParseMethodArgument(const std::string& text, float& out, std::string* why);
bool ParseMethodArgument(const std::string& text, std::string& out, std::string* why);

template <class C>
MethodInfo MakeMethod(std::string name, void (C::*method)()) {
  return MethodInfo{std::move(name), [method](Component& c, const std::string&, std::string*) {
                      (static_cast<C&>(c).*method)();
                      return true;
                    }};
}

template <class C, class A>
MethodInfo MakeMethod(std::string name, void (C::*method)(A)) {
  using Arg = std::remove_cvref_t<A>;
  return MethodInfo{std::move(name), [method](Component& c, const std::string& text, std::string* why) {
                      Arg value{};
                      if (!ParseMethodArgument(text, value, why)) return false;
                      (static_cast<C&>(c).*method)(value);
                      return true;
                    }};
}

template <class C>
const ComponentType& RegisterComponent(ComponentRegistry& registry, const char* name, std::vector<FieldInfo> fields) {
  return registry.Register(ComponentType{name,
                                         typeid(C),
                                         [] { return std::unique_ptr<Component>(new C()); },
                                         std::move(fields),
                                         {},
                                         OverriddenHandlers<C>()});
}

}  // namespace engine

#define ENGINE_CAT2(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT2(a, b)

// Declares a component type and its serialised fields; put it next to the class, in its .cpp
// (at namespace scope, in the namespace its floor's list is in). Defines DeclareClass(registry).
#define ENGINE_COMPONENT(Class, ...)                                        \
  void ENGINE_CAT(Declare, Class)(::engine::ComponentRegistry & registry) { \
    ::engine::RegisterComponent<Class>(registry, #Class, {__VA_ARGS__});    \
  }                                                                         \
  static_assert(true, "")

#define ENGINE_FIELD(Class, member) ::engine::MakeField(#member, &Class::member)
#define ENGINE_FIELD_IN(Class, member, min, max) ::engine::InRange(ENGINE_FIELD(Class, member), min, max)

// Names the operations of a registered component type that scene data may call; put it after
// the type's ENGINE_COMPONENT in the same .cpp. Defines DeclareClassMethods(registry).
#define ENGINE_METHODS(Class, ...)                                                               \
  void ENGINE_CAT(ENGINE_CAT(Declare, Class), Methods)(::engine::ComponentRegistry & registry) { \
    registry.AddMethods(typeid(Class), {__VA_ARGS__});                                           \
  }                                                                                              \
  static_assert(true, "")

// In a floor's list (a function in the namespace the declarations are in): registers the type,
// or the operations of a type added before.
#define ENGINE_ADD_COMPONENT(registry, Class)                      \
  do {                                                             \
    void ENGINE_CAT(Declare, Class)(::engine::ComponentRegistry&); \
    ENGINE_CAT(Declare, Class)(registry);                          \
  } while (false)
#define ENGINE_ADD_METHODS(registry, Class)                                             \
  do {                                                                                  \
    void ENGINE_CAT(ENGINE_CAT(Declare, Class), Methods)(::engine::ComponentRegistry&); \
    ENGINE_CAT(ENGINE_CAT(Declare, Class), Methods)(registry);                          \
  } while (false)

#define ENGINE_METHOD(Class, method) ::engine::MakeMethod<Class>(#method, &Class::method)
// An overloaded operation: names the one taking this argument type (or none: void).
#define ENGINE_METHOD_OF(Class, method, ...) \
  ::engine::MakeMethod<Class>(#method, static_cast<void (Class::*)(__VA_ARGS__)>(&Class::method))

// Declares a plain struct's members for scene files, written as a JSON object:
//   ENGINE_RECORD(ButtonCall, ENGINE_MEMBER(ButtonCall, target), ENGINE_MEMBER(ButtonCall, method));
#define ENGINE_RECORD(Record, ...)                                 \
  template <>                                                      \
  struct engine::RecordTraits<Record> {                            \
    static const ::engine::RecordInfo& info() {                    \
      static const ::engine::RecordInfo i{#Record, {__VA_ARGS__}}; \
      return i;                                                    \
    }                                                              \
  }
// The same with a check run on each record read from a file (returns "" when it is fine).
#define ENGINE_RECORD_CHECKED(Record, validate, ...)                         \
  template <>                                                                \
  struct engine::RecordTraits<Record> {                                      \
    static const ::engine::RecordInfo& info() {                              \
      static const ::engine::RecordInfo i{#Record, {__VA_ARGS__}, validate}; \
      return i;                                                              \
    }                                                                        \
  }
#define ENGINE_MEMBER(Record, member)                                     \
  ::engine::RecordMember {                                                \
#member, ::engine::FieldTypeOf < decltype(Record::member)>(),         \
        [](void* r) -> void* { return &static_cast<Record*>(r)->member; } \
  }

// Declares the value names of an int-sized enum for scene files: ENGINE_ENUM(Kind, "A", "B").
#define ENGINE_ENUM(Enum, ...)                          \
  template <>                                           \
  struct engine::EnumTraits<Enum> {                     \
    static const ::engine::EnumInfo& info() {           \
      static const ::engine::EnumInfo i{{__VA_ARGS__}}; \
      return i;                                         \
    }                                                   \
  }
