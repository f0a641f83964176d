// PersistentCall: an operation named in scene data — a target object, a component type on it
// and one of the methods that type registered (ENGINE_METHODS), with an optional text
// argument. A button's "onClick" list is made of these:
//
//   "onClick": [{"target": {"path": "GUI_"}, "component": "GUIManager", "method": "click_Pause"},
//               {"target": {"path": "GUI_/panelPause"}, "component": "GameObject",
//                "method": "SetActive", "argument": "false"}]
//
// The component "GameObject" names the object itself (SetActive with true or false).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

struct PersistentCall {
  Handle<GameObject> target;
  std::string component;
  std::string method;
  std::string argument;
};

// "" when the component type and method exist and the argument fits; else what is wrong.
std::string CheckPersistentCall(const PersistentCall& call);
// Runs the calls in order. A call whose target is gone or lacks the component is logged as an
// error naming `owner` and skipped; the others still run.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const std::string& owner);

}  // namespace engine

ENGINE_RECORD_CHECKED(
    engine::PersistentCall,
    [](const void* r) { return engine::CheckPersistentCall(*static_cast<const engine::PersistentCall*>(r)); },
    ENGINE_MEMBER(engine::PersistentCall, target), ENGINE_MEMBER(engine::PersistentCall, component),
    ENGINE_MEMBER(engine::PersistentCall, method), ENGINE_MEMBER(engine::PersistentCall, argument));
