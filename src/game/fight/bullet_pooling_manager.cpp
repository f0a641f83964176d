/*
 * Builds a fixed set of bullets at Start and lends them out by active state: _ChooseBullet
 * activates an idle one, which becomes available again once it is deactivated. The two lists are
 * parallel, so one index gives both a bullet's object and its BulletPistol.
 */
#include "game/fight/bullet_pooling_manager.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "game/fight/bullet_pistol.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(BulletPoolingManager, ENGINE_FIELD(BulletPoolingManager, prefBullet),
                 ENGINE_FIELD(BulletPoolingManager, numberBullet), ENGINE_FIELD(BulletPoolingManager, ad));

namespace {
constexpr int kMaxBullets = 256;  // a scene value beyond this is a typing slip, not a pool
}

void BulletPoolingManager::Start() {
  // Any value but 1 mutes the source.
  if (ad) ad->mute = PlayerPrefs::GetInt("SOUND") != 1;
  // Set before the template check, so without a template callers still find a manager, whose empty
  // pool yields nullptr.
  Instance = this;
  go.clear();
  bulletPistol.clear();
  if (!prefBullet) {
    Debug::LogError("BulletPoolingManager on \"" + gameObject()->name + "\": no bullet template (prefBullet)");
    return;
  }
  int n = numberBullet;
  if (n < 0 || n > kMaxBullets) {
    Debug::LogError("BulletPoolingManager on \"" + gameObject()->name + "\": numberBullet " + std::to_string(n) +
                    " is outside 0.." + std::to_string(kMaxBullets) + "; using " +
                    std::to_string(n < 0 ? 0 : kMaxBullets));
    n = n < 0 ? 0 : kMaxBullets;
  }
  go.reserve(n);
  bulletPistol.reserve(n);
  for (int i = 0; i < n; ++i) {
    GameObject* copy = Instantiate(prefBullet.get());
    copy->SetActive(false);
    go.emplace_back(copy);
    bulletPistol.emplace_back(copy->GetComponent<BulletPistol>());
  }
}

void BulletPoolingManager::OnDestroy() {
  // Another manager may have taken Instance since; only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

GameObject* BulletPoolingManager::_ChooseBullet(Vector2 pos, Vector2 direction) {
  for (size_t i = 0; i < go.size(); ++i) {
    GameObject* bullet = go[i];
    // Skips entries whose object is gone as well as bullets still in use.
    if (!bullet || bullet->activeSelf()) continue;
    bullet->SetActive(true);
    if (BulletPistol* b = bulletPistol[i]) b->SetOnStart(pos, direction);
    return bullet;
  }
  return nullptr;
}

void BulletPoolingManager::playSound() {
  if (ad && ad->clip) ad->PlayOneShot(ad->clip);
}

}  // namespace game
