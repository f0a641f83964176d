// SkillTextManager: the pool of floating hit texts ("head PUNCH") shown where a hit landed.
// Each text shows for 1 s of game time (TitleSkillEffect); texts shown together stack
// downwards by their slot, and one that would cover another is lifted above it. The Instance shows the fight's hit
// words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/event_channel.h"

namespace engine {
class GameObject;
}

namespace game {

struct HitWordsDue;

class SkillTextManager : public engine::Component {
 public:
  static inline engine::Handle<SkillTextManager> Instance;
  engine::Handle<engine::GameObject> pref;  // scene: the text template (with a TitleSkillEffect)
  std::vector<engine::Handle<engine::GameObject>> Gos;
  int maxNum = 0;  // scene: pool size

  // Shows text near a world position. Virtual so that tests can stand in a recorder.
  virtual void playEffect(engine::Vector3 position, std::string_view text);
  // Hides the texts shown and shows no more in this battle: nothing covers the result banner.
  void HideAll();

  void Start() override;
  // Keeps the words shown inside the view as the camera moves (the hit and coin texts alike).
  void LateUpdate() override;
  SkillTextManager();

 private:
  void OnWordsDue(const HitWordsDue& due);
  EventSubscription onWords_;
  bool hushed_ = false;
};

}  // namespace game
