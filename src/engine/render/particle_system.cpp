/*
 * Keeps a list of moving particles, ages them each frame and draws each one as a scaled, tinted
 * sprite. Play restarts the clock and emits a burst; Update passes the frame's time to Simulate,
 * which moves particles, drops the dead and then decides on further bursts or the end of play.
 * Draw only reads that state. Enabling registers with the render system, and disabling undoes this
 * and empties the list.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "engine/time/time.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem, ENGINE_FIELD(ParticleSystem, count), ENGINE_FIELD(ParticleSystem, duration),
                 ENGINE_FIELD(ParticleSystem, loop), ENGINE_FIELD(ParticleSystem, playOnAwake),
                 ENGINE_FIELD(ParticleSystem, lifetime), ENGINE_FIELD(ParticleSystem, speedMin),
                 ENGINE_FIELD(ParticleSystem, speedMax), ENGINE_FIELD(ParticleSystem, sizeMin),
                 ENGINE_FIELD(ParticleSystem, sizeMax), ENGINE_FIELD(ParticleSystem, endSizeFactor),
                 ENGINE_FIELD(ParticleSystem, directionDegrees), ENGINE_FIELD(ParticleSystem, spreadDegrees),
                 ENGINE_FIELD(ParticleSystem, gravity), ENGINE_FIELD(ParticleSystem, startColor),
                 ENGINE_FIELD(ParticleSystem, endColor), ENGINE_FIELD(ParticleSystem, sprite),
                 ENGINE_FIELD(ParticleSystem, sortingOrder), ENGINE_FIELD(ParticleSystem, useUnscaledTime),
                 ENGINE_FIELD(ParticleSystem, randomSeed));

namespace {
constexpr int kMaxParticles = 10000;  // a scene setting gone wrong must not eat the memory

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

float ParticleSystem::RandomRange(float lo, float hi) {
  // The generator outlives Play, so a replay continues the sequence instead of repeating it, even
  // with a fixed seed.
  if (!rng_)
    rng_.emplace(randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                                 : static_cast<uint32_t>(GetInstanceID() * 2654435761u));
  if (hi < lo) std::swap(lo, hi);
  return lo + (hi - lo) * std::uniform_real_distribution<float>(0.f, 1.f)(*rng_);
}

void ParticleSystem::Emit() {
  const Vector3 origin = transform()->position();
  // Caps live particles across overlapping bursts: with 9990 alive, a count of 20 adds 10. A
  // negative count adds none.
  const int n = std::clamp(count, 0, kMaxParticles - static_cast<int>(particles_.size()));
  for (int i = 0; i < n; ++i) {
    Particle p;
    p.position = {origin.x, origin.y};
    // The order of random draws (angle, speed, size) decides what a given randomSeed looks like.
    const float angle = (directionDegrees + RandomRange(-spreadDegrees / 2, spreadDegrees / 2)) * Mathf::Deg2Rad;
    const float speed = RandomRange(speedMin, speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // Kept above zero because Draw divides by it.
    p.life = std::max(lifetime, 1e-3f);
    p.size = RandomRange(sizeMin, sizeMax);
    particles_.push_back(p);
  }
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  Emit();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * seconds;
    p.position += p.velocity * seconds;
    p.age += seconds;
  }
  // Must follow the ageing above, so that Draw sees age / life below 1.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  playTime_ += seconds;
  const float period = std::max(duration, 1e-3f);
  if (loop) {
    // Leftover time carries over: period 1 and playTime_ 1.15 give one burst and leave 0.15. The
    // limit of 100 bounds the work of one long step; the remainder waits for the next call.
    for (int bursts = 0; playTime_ >= period && bursts < 100; ++bursts) {
      playTime_ -= period;
      Emit();
    }
  } else if (playTime_ >= period && particles_.empty()) {
    playing_ = false;
  }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Draw(Painter& painter, const View& view) {
  static const std::shared_ptr<Sprite> dot = Sprite::MakeShape(SpriteShape::Circle, {1, 1});
  const Sprite& s = sprite ? *sprite : *dot;
  const Vector2 unit = s.size();
  const Affine2 toScreen = view.WorldToScreenMap();
  for (const Particle& p : particles_) {
    const float t = p.age / p.life;
    const float size = p.size * (1 + (endSizeFactor - 1) * t);
    if (size <= 0) continue;
    // Each axis is scaled separately, so a 2 by 1 sprite at size 0.5 gets scales 0.25 and 0.5 and
    // is drawn square.
    const Vector2 scale{size / std::max(unit.x, 1e-6f), size / std::max(unit.y, 1e-6f)};
    painter.DrawSprite(s, toScreen * Affine2::Translate(p.position) * Affine2::Scale(scale),
                       Lerp(startColor, endColor, t));
  }
}

void ParticleSystem::OnEnable() {
  RenderSystem::Of(gameObject()->world()).Add(this, DrawLayer::World, GetInstanceID());
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // The render system may already be gone here, hence the null check.
  if (auto* rs = gameObject()->world().GetSystem<RenderSystem>()) rs->Remove(this);
  Stop(true);
}

}  // namespace engine
