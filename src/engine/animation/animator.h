// Animator: plays keyframed clips (scale, alpha, position) on its object and its children.
// The first clip plays from its start whenever the object is shown (unless playOnEnable is
// off); Play switches clips; Rebind puts every animated value back as it was and rewinds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animation_clip.h"

namespace engine {

class Animator : public Component {
 public:
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playOnEnable = true;
  bool unscaledTime = false;  // run on real time (animations while the game is frozen)
  float speed = 1;

  // Plays the clip with this name from its start; a warning if there is none.
  void Play(const std::string& clipName);
  // Puts every value the clips animate back as it was before the first play, and rewinds to
  // the first frame of the first clip (playing again if the object is shown and playOnEnable).
  void Rebind();
  void Stop() { playing_ = false; }
  // Moves the current clip on by this many seconds (Update calls it each frame).
  void Advance(float seconds);

  bool isPlaying() const { return playing_; }
  const AnimationClip* currentClip() const { return current_.get(); }
  float time() const { return time_; }

  void OnEnable() override;
  void Update() override;

 private:
  struct Saved {
    Handle<GameObject> target;
    AnimatedProperty property;
    Vector3 value;
  };
  void Capture();
  void Restore();
  void StartClip(const std::shared_ptr<AnimationClip>& clip);
  void Sample();
  GameObject* Target(const std::string& path) const;

  std::shared_ptr<AnimationClip> current_;
  std::vector<Saved> saved_;
  std::vector<std::string> missing_;  // paths warned about
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace engine
