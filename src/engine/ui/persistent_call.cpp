/*
 * Checks and runs operations that scene data names as text. CheckPersistentCall looks the names up
 * in the component registry and needs no target object, while InvokePersistentCalls resolves them
 * on the live object when the call's turn comes. Both treat the object itself as a special case
 * before looking for a component, and a failed call is logged without stopping the rest of the
 * list.
 */
#include "engine/ui/persistent_call.h"

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Matched before the registry is asked, so this name always means the object itself.
constexpr const char* kObjectItself = "GameObject";

std::string MethodList(const ComponentType& type) {
  std::string names;
  for (const MethodInfo& m : type.methods) names += (names.empty() ? "" : ", ") + m.name;
  return names.empty() ? "none" : names;
}

// The first component whose registered name matches exactly is used; a component without a type is
// passed over.
Component* FindByTypeName(GameObject& go, const std::string& name) {
  for (auto& c : go.components())
    if (c->type() && c->type()->name == name) return c.get();
  return nullptr;
}

}  // namespace

std::string CheckPersistentCall(const PersistentCall& call) {
  if (call.component == kObjectItself) {
    // Only whether the argument parses matters here; the parsed value is dropped.
    bool unused = false;
    std::string why;
    if (call.method != "SetActive") return "a GameObject call can only be SetActive, found \"" + call.method + "\"";
    if (!ParseMethodArgument(call.argument, unused, &why)) return "SetActive: " + why;
    return "";
  }
  const ComponentType* type = ComponentRegistry::Get().Find(call.component);
  if (!type) return "no component type \"" + call.component + "\"";
  if (!type->FindMethod(call.method))
    return call.component + " has no callable method \"" + call.method + "\" (it has " + MethodList(*type) + ")";
  return "";
}

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const std::string& owner) {
  for (const PersistentCall& call : calls) {
    const std::string what = owner + ": " + call.component + "." + call.method;
    GameObject* go = call.target.get();
    if (!go) {
      Debug::LogError(what + ": the target object is gone");
      continue;
    }
    std::string why;
    if (call.component == kObjectItself) {
      bool on = false;
      // On a wrong method or an argument that does not parse, the check is run again to word the
      // error.
      if (call.method == "SetActive" && ParseMethodArgument(call.argument, on, &why)) go->SetActive(on);
      else Debug::LogError(what + ": " + CheckPersistentCall(call));
      continue;
    }
    Component* c = FindByTypeName(*go, call.component);
    // A null m covers both a missing component and a missing method; c tells the message below
    // which it was.
    const MethodInfo* m = c ? c->type()->FindMethod(call.method) : nullptr;
    if (!m) {
      Debug::LogError(what + ": \"" + go->name + "\" has no " + call.component + (c ? " method of that name" : ""));
      continue;
    }
    if (!m->call(*c, call.argument, &why)) Debug::LogError(what + ": " + why);
  }
}

}  // namespace engine
