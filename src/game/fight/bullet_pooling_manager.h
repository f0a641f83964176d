// BulletPoolingManager: the battle's shared bullets, copied from a template when the scene
// starts. A shot takes the first inactive one; with none free the shot is dropped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class BulletPistol;

class BulletPoolingManager : public engine::Component {
 public:
  static inline engine::Handle<BulletPoolingManager> Instance;
  engine::Handle<engine::GameObject> prefBullet;  // scene
  std::vector<engine::Handle<engine::GameObject>> go;
  std::vector<engine::Handle<BulletPistol>> bulletPistol;
  int numberBullet = 10;                   // scene
  engine::Handle<engine::AudioSource> ad;  // scene: the shot sound

  // Fires one pooled bullet from `pos` along `direction`; the bullet, or nullptr when none is free.
  engine::GameObject* _ChooseBullet(engine::Vector2 pos, engine::Vector2 direction);
  // Plays the shot sound once, over any shot still sounding.
  virtual void playSound();

  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
