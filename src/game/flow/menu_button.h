// MenuButton: binds a button to an operation of a menu component named in scene data
// ("target" object, "call" = "StartManager.click_Options"), and plays the button sound on
// every click. A call the target cannot take is logged with the button's path.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class MenuButton : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;  // none: the button's own object
  std::string call;                           // "Type.operation"; empty: sound only

  void Awake() override;
  // Runs the call now (the button's click).
  void Press();

  using Operation = std::function<void(engine::Component&)>;
  // Makes "Type.name" callable; Type is the component's registered name.
  static void Register(const std::string& type, const std::string& name, Operation op);
  // The registered operation, or nullptr.
  static const Operation* Find(const std::string& call);

  template <class T>
  static bool RegisterAll(const std::string& type, std::vector<std::pair<std::string, void (T::*)()>> ops) {
    for (auto& [name, fn] : ops)
      Register(type, name, [fn = fn](engine::Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
      });
    return true;
  }
};

}  // namespace game

#define MENU_CALL(T, m) \
  std::pair<std::string, void (T::*)()> { #m, &T::m }
