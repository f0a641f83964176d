// ADManager: the ad facade. Opens placements by name, asks whether rewarded videos are
// ready, and dispatches the publisher SDK's answers (complete event names such as
// "dj_mfzs_ready_success") on the event bus.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/flow/event_manager.h"

namespace game {

class ADManager : public engine::Component {
 public:
  static inline engine::Handle<ADManager> _instance;

  // The registered facade; when none is registered, a plain one without a scene object.
  static ADManager& Instance();

  void Awake() override;
  void Start() override;

  void OpenAd(const std::string& adName);
  void CloseAd(const std::string& adName);
  void IsAdReady(const std::string& adName);
  void ShockPhone();
  void TJCustomEvent(const std::string& eventId);
  void TJCustomEvent(const std::string& eventId, const std::string& label);
  void OpenFeedback();

  // Entry points the host calls with a complete event name.
  void AdCheckCallBack(const std::string& param);
  void VideoCallBack(const std::string& param);

  void AddEventListener(EventArg::EventType eventType, const std::string& videoName,
                        const Event_CallBack& successCallBack, const Event_CallBack& failCallBack);
  void RemoveEventListener(EventArg::EventType eventType, const std::string& videoName,
                           const Event_CallBack& successCallBack, const Event_CallBack& failCallBack);
};

}  // namespace game
