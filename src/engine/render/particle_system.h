// ParticleSystem: bursts of simple round particles (or copies of a sprite) flying out from the
// object's position and fading over their lifetime. A play emits `count` particles at once
// and lasts `duration` seconds (repeating if `loop`); it stops by itself once that time is
// over and every particle has died. Simulated in world space on game time (or real time).
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem : public Component, public Drawable {
 public:
  int count = 20;      // particles per burst
  float duration = 1;  // seconds
  bool loop = false;
  bool playOnAwake = true;                // plays whenever the object is shown
  float lifetime = 0.6f;                  // seconds
  float speedMin = 2, speedMax = 5;       // world units per second
  float sizeMin = 0.1f, sizeMax = 0.25f;  // diameter, world units
  float endSizeFactor = 0.2f;             // size at the end of life, as a factor of the start size
  float directionDegrees = 90;            // centre of the spread (90: up)
  float spreadDegrees = 360;
  float gravity = 0;  // world units per second squared, downwards
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  std::shared_ptr<Sprite> sprite;  // nullptr: circles
  int sortingOrder = 0;
  bool useUnscaledTime = false;
  int randomSeed = 0;  // 0: a different sequence for each system

  void Play();
  // Stops emitting; live particles fly on unless clear is set.
  void Stop(bool clear = false);
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances the simulation by this many seconds (Update calls it each frame).
  void Simulate(float seconds);

  int drawOrder() const override { return sortingOrder; }
  void Draw(Painter& painter, const View& view) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Vector2 position, velocity;
    float age = 0, life = 1, size = 0.1f;
  };
  void Emit();
  float RandomRange(float lo, float hi);

  std::vector<Particle> particles_;
  // Made with its seed on the first draw: a default-made engine is seeded once for nothing, and
  // a scene holds hundreds of systems.
  std::optional<std::mt19937> rng_;
  bool playing_ = false;
  float playTime_ = 0;
};

}  // namespace engine
