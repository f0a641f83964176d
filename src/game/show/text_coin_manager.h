// TextCoinManager: the pool of floating coin texts ("+30") shown where an enemy died; the
// same shape as SkillTextManager.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class TextCoinManager : public engine::Component {
 public:
  static inline engine::Handle<TextCoinManager> Instance;
  engine::Handle<engine::GameObject> pref;  // scene
  std::vector<engine::Handle<engine::GameObject>> Gos;
  int maxNum = 0;  // scene

  virtual void playEffect(engine::Vector3 position, std::string_view text);
  // Hides the texts shown and shows no more in this battle (the result banner is up).
  void HideAll();

  void Start() override;

 private:
  bool hushed_ = false;
};

}  // namespace game
