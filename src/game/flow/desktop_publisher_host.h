// DesktopPublisherHost: the publisher SDK's host on the desktop. It answers "isAdReady" and
// "openAd" through the ad facade's two entry points on a later frame, the way the phone's SDK
// answers between frames. In the simulated mode a rewarded video is a full-screen sponsor
// card: watched to the end it pays, closed early it does not. Chosen with --ads:
//   simulated  every video ready; the player watches or closes the card
//   ready      every video ready and watched to the end (automation)
//   unready    no video ever ready; an opened one fails
//   fail       every video ready, none watched to the end
//   off        a build without the SDK: nothing is ever answered (NoPublisherHost)
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/flow/android_manager.h"

namespace game {

enum class AdHostMode { Simulated, Ready, Unready, Fail };

class DesktopPublisherHost : public engine::Component, public PublisherHost {
 public:
  static constexpr float kVideoSeconds = 5.f;  // real time a sponsor card plays

  AdHostMode mode = AdHostMode::Simulated;

  // Makes the host on a persistent object and hands it to the bridge (AndroidManager::Init
  // attaches it when the facade starts).
  static DesktopPublisherHost* Install(AdHostMode mode);
  // "simulated", "ready", "unready", "fail"; false for anything else ("off" included).
  static bool ParseMode(const std::string& text, AdHostMode& out);
  // Rewarded placements are the "_mfzs" ones; the others are shown and forgotten.
  static bool IsRewarded(const std::string& placement);

  void Call(const std::string& method, const std::string& arg, const std::string& arg2) override;
  bool CallBool(const std::string& method) override;
  int32_t CallInt(const std::string& method) override;
  std::string CallString(const std::string& method, int32_t id) override;

  void Update() override;
  void OnDestroy() override;

  // The card being played, or empty.
  const std::string& playing() const { return playing_; }
  engine::GameObject* card() const { return card_.get(); }
  // The card's buttons (automation and tests click them by path "DesktopPublisherHost/SponsorCard/...").
  void CloseCard();

 private:
  struct Answer {
    bool video;  // VideoCallBack, else AdCheckCallBack
    std::string name;
    int askedOnFrame;
  };
  void Queue(bool video, const std::string& name);
  void OpenCard(const std::string& placement);
  void FinishCard(bool watched);
  void BuildCard();

  std::vector<Answer> answers_;
  std::vector<Answer> due_;  // reused each frame
  std::string playing_;
  float played_ = 0;
  engine::Handle<engine::GameObject> card_;
  engine::Handle<engine::Text> countdown_;
};

}  // namespace game
