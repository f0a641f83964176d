/*
 * Plays clips by writing sampled track values straight onto the target objects. Capture records
 * each animated property's value before a clip first writes to it, and Rebind puts those values
 * back before showing the first clip's opening pose. Update feeds scaled or unscaled time to
 * Advance, which moves the clock of the current clip and samples it. Targets are looked up by path
 * at each sample, and a path that finds no child is skipped.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/color_target.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(Animator, ENGINE_FIELD(Animator, clips), ENGINE_FIELD(Animator, playOnEnable),
                 ENGINE_FIELD(Animator, unscaledTime), ENGINE_FIELD(Animator, speed));

namespace {

Vector3 Read(GameObject* go, AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::Scale: return go->transform()->localScale();
    case AnimatedProperty::Position:
      if (auto* rt = go->GetComponent<RectTransform>()) return Vector3(rt->anchoredPosition);
      return go->transform()->localPosition();
    // Alpha travels in x. Reading takes the first ColorTarget, or 1 if there is none, while
    // writing sets all of them, so a restore gives them all the first one's alpha.
    case AnimatedProperty::Alpha:
      for (auto& c : go->components())
        if (auto* t = dynamic_cast<ColorTarget*>(c.get())) return {t->GetColor().a, 0, 0};
      return {1, 0, 0};
  }
  return {};
}

void Write(GameObject* go, AnimatedProperty p, Vector3 v) {
  switch (p) {
    case AnimatedProperty::Scale: go->transform()->SetLocalScale(v); return;
    case AnimatedProperty::Position:
      if (auto* rt = go->GetComponent<RectTransform>()) {
        rt->anchoredPosition = {v.x, v.y};
      } else {
        // Tracks move an object in x and y only; its own z is kept.
        const Vector3 old = go->transform()->localPosition();
        go->transform()->SetLocalPosition({v.x, v.y, old.z});
      }
      return;
    case AnimatedProperty::Alpha:
      for (auto& c : go->components())
        if (auto* t = dynamic_cast<ColorTarget*>(c.get())) t->SetAlpha(v.x);
      return;
  }
}

}  // namespace

GameObject* Animator::Target(const std::string& path) const {
  if (path.empty()) return gameObject();
  Transform* t = transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// Records the value of every animated property not recorded yet (clips may be added late).
void Animator::Capture() {
  for (const auto& clip : clips) {
    if (!clip) continue;
    for (const AnimationTrack& track : clip->tracks) {
      GameObject* go = Target(track.path);
      if (!go) {
        // Capture runs at each start and rewind, so the path is remembered to warn only once.
        if (std::find(missing_.begin(), missing_.end(), track.path) == missing_.end()) {
          missing_.push_back(track.path);
          Debug::LogWarning("Animator on \"" + gameObject()->name + "\": no child \"" + track.path + "\" to animate");
        }
        continue;
      }
      // The first recorded value must stand: by a later Capture the property may already hold an
      // animated value, and Restore would then bring back a mid-clip pose.
      bool known = false;
      for (const Saved& s : saved_) known = known || (s.target.get() == go && s.property == track.property);
      if (!known) saved_.push_back({go, track.property, Read(go, track.property)});
    }
  }
}

void Animator::Restore() {
  for (const Saved& s : saved_)
    if (GameObject* go = s.target.get()) Write(go, s.property, s.value);
}

// Capture has to come before Sample, which overwrites the properties. A null clip stops playback
// and leaves the current pose.
void Animator::StartClip(const std::shared_ptr<AnimationClip>& clip) {
  Capture();
  current_ = clip;
  time_ = 0;
  playing_ = clip != nullptr;
  Sample();
}

void Animator::Play(const std::string& clipName) {
  for (const auto& clip : clips)
    if (clip && clip->name == clipName) return StartClip(clip);
  Debug::LogWarning("Animator on \"" + gameObject()->name + "\": no clip named \"" + clipName + "\"");
}

// Restoring first also resets properties that the first clip does not animate but another clip
// changed. The opening pose is written even when playback stays off.
void Animator::Rebind() {
  Capture();
  Restore();
  current_ = clips.empty() ? nullptr : clips.front();
  time_ = 0;
  playing_ = current_ && playOnEnable && isActiveAndEnabled();
  Sample();
}

void Animator::Sample() {
  if (!current_) return;
  for (const AnimationTrack& track : current_->tracks)
    if (GameObject* go = Target(track.path)) Write(go, track.property, track.Sample(time_));
}

void Animator::Advance(float seconds) {
  if (!playing_ || !current_) return;
  time_ += seconds * speed;
  const float d = current_->duration();
  // With a duration of 2, a clock reaching 2.5 wraps to 0.5 when looping; otherwise it is held at
  // 2 and stops, and the Sample below still writes the end pose. A looping clip of zero length
  // takes the second branch, which avoids fmod by zero.
  if (current_->loop && d > 0) {
    time_ = std::fmod(time_, d);
  } else if (time_ >= d) {
    time_ = d;
    playing_ = false;
  }
  Sample();
}

void Animator::OnEnable() {
  Capture();
  if (playOnEnable && !clips.empty()) StartClip(clips.front());
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
