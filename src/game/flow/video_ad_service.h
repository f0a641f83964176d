// VideoAdService: a second, inert video service kept across scene loads. Nothing assigns
// its instance and both of its operations do nothing; it stays for scenes that carry it.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class VideoAdService : public engine::Component {
 public:
  static inline engine::Handle<VideoAdService> instance;  // never assigned
  bool revivePlayer = false;

  static VideoAdService* Instance() { return instance.get(); }
  void Awake() override;
  void ShowAd(const std::string& zone);
  void AdCallbackhandler();
};

}  // namespace game
