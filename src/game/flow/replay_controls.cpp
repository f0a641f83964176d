/*
 * Puts a control bar over a battle played back in a window and keeps its picture in step with the
 * playback. InstallReplayControls waits for a scene to load and makes the bar from its prefab. The
 * host hands the viewer's pointer events to Live, which finds the button and passes its action to
 * Act, and Act sets the speed on the host. Speed and time live in the host, so Refresh reads them
 * afresh each time; the bar itself remembers just the press in progress.
 */
#include "game/flow/replay_controls.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_launch.h"
#include "game/flow/replay_host.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ReplayControlButton, ENGINE_FIELD(ReplayControlButton, action));
ENGINE_COMPONENT(ReplayControls, ENGINE_FIELD(ReplayControls, buttons), ENGINE_FIELD(ReplayControls, pauseLabel),
                 ENGINE_FIELD(ReplayControls, pauseBars), ENGINE_FIELD(ReplayControls, speedText),
                 ENGINE_FIELD(ReplayControls, timeText), ENGINE_FIELD(ReplayControls, progress));

namespace {

const Color kIdle{0.35f, 0.38f, 0.48f, 1};
const Color kLit{1, 0.54f, 0.12f, 1};
const Color kPressed{0.85f, 0.42f, 0.06f, 1};

bool Lit(const std::string& action, ReplaySpeed speed) {
  return (action == "pause" && speed == ReplaySpeed::Paused) || (action == "slow" && speed == ReplaySpeed::Slow) ||
         (action == "normal" && speed == ReplaySpeed::Normal) || (action == "double" && speed == ReplaySpeed::Double);
}

const char* SpeedCaption(ReplaySpeed speed) {
  switch (speed) {
    case ReplaySpeed::Paused: return "II";
    case ReplaySpeed::Slow: return "0.5×";
    case ReplaySpeed::Normal: return "1×";
    case ReplaySpeed::Double: return "2×";
  }
  return "1×";
}

}  // namespace

// A window playback gets the bar once its battle is loaded; it stays over every scene after.
void InstallReplayControls(const GameLaunch& launch) {
  ReplayHost* session = ReplayHost::Current();
  if (launch.headless || !session || !session->playing()) return;
  // The listener's id is known only after the listener is added, so it sits in a shared int that
  // the lambda can read later. With it the listener removes itself at its first call, and later
  // scene loads make no second bar.
  auto once = std::make_shared<int>(0);
  *once = SceneManager::AddSceneLoadedListener([once](const Scene&) {
    SceneManager::RemoveSceneLoadedListener(*once);
    GameObject* prefab = Resources::LoadPrefab(ReplayControls::kPrefab);
    if (GameObject* bar = prefab ? Instantiate(prefab) : nullptr) {
      bar->name = ReplayControls::kRoot;
      DontDestroyOnLoad(bar);
    }
  });
}

bool ReplayControlButton::CanClick() const {
  return gameObject()->activeInHierarchy() && ReplayHost::Current() && ReplayHost::Current()->playing();
}

void ReplayControlButton::OnPointerClick() { ReplayControls::Act(action); }

// Clicks and the presses followed by Live both end here. Leaving a pause goes to normal speed,
// whatever ran before it: slow, pause, pause ends at 1×. An action with no match leaves the speed
// alone.
void ReplayControls::Act(const std::string& action) {
  ReplayHost* session = ReplayHost::Current();
  if (!session || !session->playing()) return;
  if (action == "pause")
    session->SetSpeed(session->speed() == ReplaySpeed::Paused ? ReplaySpeed::Normal : ReplaySpeed::Paused);
  else if (action == "slow") session->SetSpeed(ReplaySpeed::Slow);
  else if (action == "normal") session->SetSpeed(ReplaySpeed::Normal);
  else if (action == "double") session->SetSpeed(ReplaySpeed::Double);
}

std::string ReplayControls::Clock(double seconds) {
  // Negative, NaN and infinite times count as 0, since casting the last two to an integer is
  // undefined. Minutes are not carried into hours: 65.9 gives 1:05 and 3725 gives 62:05.
  const long whole = seconds > 0 && std::isfinite(seconds) ? static_cast<long>(seconds) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

void ReplayControls::Awake() {
  // The handler captures this, so OnDestroy must take it back from the host before the bar is
  // gone.
  if (ReplayHost* session = ReplayHost::Current())
    session->SetLiveControls(kRoot, [this](const std::vector<PointerEvent>& events) { Live(events); });
  Refresh();
}

void ReplayControls::OnDestroy() {
  if (ReplayHost* session = ReplayHost::Current()) session->ClearLiveControls();
}

// The speed can change without a press on the bar, by the playback's keys for example, so the bar
// asks again every frame.
void ReplayControls::Update() { Refresh(); }

// The first button in list order whose rectangle holds the point wins; empty handles and buttons
// without a RectTransform are passed over.
ReplayControlButton* ReplayControls::ButtonAt(Vector2 point) const {
  for (const auto& b : buttons)
    if (ReplayControlButton* button = b.get())
      if (auto* r = button->gameObject()->GetComponent<RectTransform>(); r && r->screenRect().Contains(point))
        return button;
  return nullptr;
}

void ReplayControls::Live(const std::vector<PointerEvent>& events) {
  // A button works when the press that began on it ends on it, as the game's own buttons do.
  for (const PointerEvent& e : events) {
    // One press is followed at a time. While pointer 1 holds a button, a Down from pointer 2 is
    // ignored, and so is its Up, because the id differs. A Down beside the buttons leaves pressed_
    // null, so the next Down is free to start.
    if (e.phase == PointerPhase::Down && !pressed_) {
      pressed_ = ButtonAt(e.position);
      pressedBy_ = e.id;
    } else if (e.phase == PointerPhase::Up && e.id == pressedBy_ && pressed_) {
      // Sliding off before letting go cancels the press: nothing is done, but pressed_ is still
      // cleared for the next one.
      ReplayControlButton* released = ButtonAt(e.position);
      if (released == pressed_) Act(released->action);
      pressed_ = nullptr;
    }
  }
  Refresh();  // the picture of a paused playback is drawn again from this
}

void ReplayControls::Refresh() {
  ReplayHost* session = ReplayHost::Current();
  if (!session || !session->playing()) return;
  const ReplaySpeed speed = session->speed();
  // The held colour is tested before the lit one, so a button under the pointer shows its press
  // even when its speed is already on.
  for (const auto& b : buttons)
    if (ReplayControlButton* button = b.get())
      if (auto* img = button->gameObject()->GetComponent<Image>())
        img->color = button == pressed_ ? kPressed : Lit(button->action, speed) ? kLit : kIdle;
  const bool paused = speed == ReplaySpeed::Paused;
  if (Text* t = pauseLabel.get()) t->text = paused ? "▶ PLAY" : "PAUSE";
  if (GameObject* bars = pauseBars.get()) bars->SetActive(!paused);
  if (Text* t = speedText.get()) t->text = SpeedCaption(speed);
  const double total = session->totalSeconds(), played = session->playedSeconds();
  if (Text* t = timeText.get()) t->text = Clock(played) + " / " + Clock(total);
  // The bar is full at 1 even if the time played runs past the total, and empty when the total is
  // 0, which also avoids the division. 30 of 120 seconds fills 0.25.
  if (Image* fill = progress.get())
    fill->fillAmount = total > 0 ? static_cast<float>(std::min(1.0, played / total)) : 0;
}

}  // namespace game
