/*
 * Answers the game's ad requests on desktop according to the chosen AdHostMode. Requests arrive
 * through Call, which queues a result string, and Update hands it to ADManager in a later frame.
 * In Simulated mode a rewarded placement first opens a countdown card, and its result depends on
 * whether the countdown ran out or the card was closed. playing_ holds the placement on the card
 * and is empty when none is up.
 */
#include "game/flow/desktop_publisher_host.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/flow/ad_manager.h"
#include "game/flow/game_launch.h"
#include "game/flow/ui_build.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(DesktopPublisherHost);

// --ads installs the host before the first scene loads; "off" a host that answers nothing.
void InstallAdHost(const GameLaunch& launch) {
  // Static because hostToAttach keeps a bare pointer to it after this function returns.
  static NoPublisherHost none;
  AdHostMode mode;
  // mode is set only when ParseMode returns true; any unknown text, not just "off", attaches the
  // silent host.
  if (DesktopPublisherHost::ParseMode(launch.ads, mode)) DesktopPublisherHost::Install(mode);
  else AndroidManager::hostToAttach = &none;
}

bool DesktopPublisherHost::ParseMode(const std::string& text, AdHostMode& out) {
  if (text == "simulated") out = AdHostMode::Simulated;
  else if (text == "ready") out = AdHostMode::Ready;
  else if (text == "unready") out = AdHostMode::Unready;
  else if (text == "fail") out = AdHostMode::Fail;
  else return false;
  return true;
}

bool DesktopPublisherHost::IsRewarded(const std::string& placement) {
  static const std::string suffix = "_mfzs";
  // Strictly longer, so the suffix alone doesn't count as a placement: "a_mfzs" passes, "_mfzs"
  // does not.
  return placement.size() > suffix.size() &&
         placement.compare(placement.size() - suffix.size(), suffix.size(), suffix) == 0;
}

DesktopPublisherHost* DesktopPublisherHost::Install(AdHostMode mode) {
  GameObject* go = World::Current().CreateGameObject("DesktopPublisherHost");
  auto* host = go->AddComponent<DesktopPublisherHost>();
  host->mode = mode;
  DontDestroyOnLoad(go);
  AndroidManager::hostToAttach = host;
  return host;
}

void DesktopPublisherHost::OnDestroy() {
  // Both are cleared only while they point here, so destroying this host doesn't detach a later
  // one.
  if (AndroidManager::hostToAttach == this) AndroidManager::hostToAttach = nullptr;
  if (AndroidManager::m_curActivity == this) AndroidManager::m_curActivity = nullptr;
}

void DesktopPublisherHost::Queue(bool video, const std::string& name) {
  // The frame number lets Update hold the answer back until a later frame, so a caller is not
  // called back from inside its own request.
  answers_.push_back({video, name, Time::frameCount()});
}

void DesktopPublisherHost::Call(const std::string& method, const std::string& arg, const std::string&) {
  if (method == "isAdReady") {
    Queue(false, arg + (mode == AdHostMode::Unready ? "_ready_fail" : "_ready_success"));
  } else if (method == "openAd") {
    if (!IsRewarded(arg)) return;  // plain placements: shown and forgotten
    if (mode == AdHostMode::Simulated) return OpenCard(arg);
    Queue(true, arg + (mode == AdHostMode::Ready ? "_video_success" : "_video_fail"));
  } else if (method == "ShockPhone") {
    Debug::Log("vibrate");
  }
}

bool DesktopPublisherHost::CallBool(const std::string&) { return false; }  // no exit dialog, no more-games button
int32_t DesktopPublisherHost::CallInt(const std::string&) { return 0; }    // no cross-promotion icons
std::string DesktopPublisherHost::CallString(const std::string&, int32_t) { return "the iconURL is null..."; }

void DesktopPublisherHost::Update() {
  // Answers asked for in an earlier frame; an answer may make a panel ask again (next frame).
  const int now = Time::frameCount();
  // Due answers are moved out first because a callback may call Queue, and growing answers_ during
  // the walk would invalidate it. After an erase i stays in place, so no answer is skipped and the
  // order of requests is kept.
  due_.clear();
  for (size_t i = 0; i < answers_.size();) {
    if (answers_[i].askedOnFrame < now) {
      due_.push_back(std::move(answers_[i]));
      answers_.erase(answers_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (const Answer& a : due_) {
    if (a.video) ADManager::Instance().VideoCallBack(a.name);
    else ADManager::Instance().AdCheckCallBack(a.name);
  }
  if (playing_.empty()) return;
  played_ += Time::unscaledDeltaTime();
  if (played_ >= kVideoSeconds) return FinishCard(true);
  // Rounded up: with 2.3 seconds left it reads 3, and it doesn't show 0 while the card is open.
  if (Text* t = countdown_.get())
    t->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(kVideoSeconds - played_))) + " s";
}

void DesktopPublisherHost::OpenCard(const std::string& placement) {
  // The first placement still gets its answer, _video_fail, before its name is overwritten.
  if (!playing_.empty()) FinishCard(false);  // a second video cuts the first short
  if (!card_) BuildCard();
  playing_ = placement;
  played_ = 0;
  card_->SetActive(true);
}

void DesktopPublisherHost::CloseCard() {
  if (!playing_.empty()) FinishCard(false);
}

void DesktopPublisherHost::FinishCard(bool watched) {
  const std::string placement = std::move(playing_);
  // A moved-from string has no guaranteed content, and an empty playing_ is what says that no card
  // is up.
  playing_.clear();
  if (GameObject* card = card_.get()) card->SetActive(false);
  Queue(true, placement + (watched ? "_video_success" : "_video_fail"));
}

void DesktopPublisherHost::BuildCard() {
  GameObject* canvas = ui::MakeCanvas("SponsorCard", 1000);
  // As the host's child the card persists with it, and the Close listener's plain this relies on
  // that.
  canvas->transform()->SetParent(transform());
  Transform* root = canvas->transform();
  ui::MakeRect("Shade", root, {0, 0}, {1, 1}, {0.05f, 0.06f, 0.1f, 0.96f});  // catches every press under the card
  ui::MakeRect("Poster", root, {0.2f, 0.3f}, {0.8f, 0.8f}, {0.95f, 0.62f, 0.18f, 1});
  ui::MakeLabel("Title", root, {0.2f, 0.62f}, {0.8f, 0.78f}, "SPONSORED VIDEO", 72, {0.1f, 0.08f, 0.05f, 1});
  ui::MakeLabel("Blurb", root, {0.2f, 0.42f}, {0.8f, 0.6f}, "Watch to the end to get your reward", 44,
                {0.1f, 0.08f, 0.05f, 1});
  countdown_ = ui::MakeLabel("Countdown", root, {0.2f, 0.3f}, {0.8f, 0.42f}, "", 48, {0.1f, 0.08f, 0.05f, 1});
  Button* close = ui::MakeButton("btnClose", root, {0.82f, 0.86f}, {0.97f, 0.96f}, "Close", {0.55f, 0.1f, 0.1f, 1});
  close->cancel = true;
  close->onClick.AddListener([this] { CloseCard(); });
  card_ = canvas;
}

}  // namespace game
