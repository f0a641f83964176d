/*
 * Connects a button click to a component method named by text. Register fills one shared table
 * with "Type.name" keys, Awake hooks Press to the button, and Press looks the call up, finds the
 * matching component on the target and runs the operation on it.
 */
#include "game/flow/menu_button.h"

#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/show/sound_manager.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(MenuButton, ENGINE_FIELD(MenuButton, target), ENGINE_FIELD(MenuButton, call));

namespace {

// A function-local static is built on first use, so registration works even while other files'
// static objects are still being initialised.
std::map<std::string, MenuButton::Operation>& Calls() {
  static std::map<std::string, MenuButton::Operation> calls;
  return calls;
}

std::string PathOf(const GameObject* go) {
  std::string path = go->name;
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

}  // namespace

void MenuButton::Register(const std::string& type, const std::string& name, Operation op) {
  // Registering the same name again replaces the earlier operation.
  Calls()[type + "." + name] = std::move(op);
}

const MenuButton::Operation* MenuButton::Find(const std::string& c) {
  auto it = Calls().find(c);
  return it == Calls().end() ? nullptr : &it->second;
}

void MenuButton::Awake() {
  Button* button = GetComponent<Button>();
  if (!button) {
    Debug::LogError("MenuButton: " + PathOf(gameObject()) + " has no Button");
    return;
  }
  Handle<MenuButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->Press();
  });
}

void MenuButton::Press() {
  // The sound comes before the empty check, so a button without a call still clicks.
  if (SoundManager::Instance) SoundManager::Instance->playClipButton();
  if (call.empty()) return;
  const Operation* op = Find(call);
  const size_t dot = call.find('.');
  GameObject* on = target ? target.get() : gameObject();
  Component* component = nullptr;
  if (op && dot != std::string::npos)
    for (auto& c : on->components())
      if (c->type() && c->type()->name == call.substr(0, dot) && !c->destroyRequested()) component = c.get();
  if (!op || !component) {
    Debug::LogError("MenuButton: " + PathOf(gameObject()) + " calls \"" + call + "\", which " +
                    (op ? PathOf(on) + " does not carry" : std::string("is no menu operation")));
    return;
  }
  (*op)(*component);
}

}  // namespace game
