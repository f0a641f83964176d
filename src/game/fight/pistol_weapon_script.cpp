/*
 * Runs the firing cycle of a held gun. Update counts time only while Stick reports the weapon as
 * held, then _Shoot starts the shot coroutine, which kicks through the StickWeaponScript, switches
 * the muzzle sprite and calls fire for each bullet. The coroutine spans many frames, so it tests
 * its handles again after the waits.
 */
#include "game/fight/pistol_weapon_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/coroutine.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/fight/bullet_pooling_manager.h"
#include "game/fight/stick_weapon_script.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(PistolWeaponScript, ENGINE_FIELD(PistolWeaponScript, MAC10), ENGINE_FIELD(PistolWeaponScript, Stick),
                 ENGINE_FIELD(PistolWeaponScript, sprMuzz), ENGINE_FIELD(PistolWeaponScript, posStart),
                 ENGINE_FIELD(PistolWeaponScript, posEnd), ENGINE_FIELD(PistolWeaponScript, posDirectionAdForce));

namespace {

constexpr float kWindUpSeconds = 0.8f;  // game time
constexpr float kBulletGapSeconds = 0.1f;

}  // namespace

void PistolWeaponScript::Start() {
  if (sprMuzz) sprMuzz->SetEnabled(false);
  // Drawn once per gun, so two guns taken up together drift apart: at 1.2 s and 1.5 s they are 0.6
  // s apart by the second shot.
  timeShoot = Random::Range(1.2f, 1.6f);
  const std::string& name = gameObject()->name;
  if (!Stick) Debug::LogError("PistolWeaponScript on \"" + name + "\": no StickWeaponScript (Stick); it never fires");
  if (!posStart || !posEnd || !posDirectionAdForce)
    Debug::LogError("PistolWeaponScript on \"" + name +
                    "\": a barrel point (posStart, posEnd, posDirectionAdForce) is missing");
}

void PistolWeaponScript::Update() {
  if (!Stick || !Stick->used) return;
  timer += Time::deltaTime();
  if (timer > timeShoot) {
    _Shoot();
    timer = 0;
  }
}

void PistolWeaponScript::_Shoot() {
  if (Stick && posStart && posEnd && posDirectionAdForce) StartCoroutine(shot());
}

// The aim runs from posStart to posEnd. Without a pool or a barrel point it returns before
// counting, so a burst that gets through adds 3 to weapons.shots, not 1.
void PistolWeaponScript::fire() {
  if (!BulletPoolingManager::Instance || !posStart || !posEnd) return;
  ++session().weapons.shots;
  const Vector2 from = posStart->position();
  GameObject* bullet = BulletPoolingManager::Instance->_ChooseBullet(from, Vector2(posEnd->position()) - from);
  // A flailing arm points the barrel anywhere, its own fighter included: a side's bullets
  // spare that side's limbs.
  if (bullet && Stick) {
    // An unknown layer name gives a negative number; the bullet then keeps the layer it came with.
    const int layer = LayerMask::NameToLayer(Stick->ofPlayer ? "BulletPlayer" : "BulletEnemy");
    if (layer >= 0) bullet->SetLayer(layer);
  }
}

Coroutine PistolWeaponScript::shot() {
  const Vector2 d = Vector2(posDirectionAdForce->position()) - Vector2(transform()->position());
  if (Stick) Stick->addFoce_Pistol_01(-1 * d);
  co_await WaitForSeconds{kWindUpSeconds};
  // The arm moves during the wind-up, so the direction is measured again instead of reusing d.
  if (Stick && posDirectionAdForce)
    Stick->addFoce_Pistol(Vector2(posDirectionAdForce->position()) - Vector2(transform()->position()));
  if (sprMuzz) sprMuzz->SetEnabled(true);
  co_await WaitForEndOfFrame{};
  if (BulletPoolingManager::Instance) BulletPoolingManager::Instance->playSound();
  co_await WaitForSeconds{kBulletGapSeconds};
  fire();
  // Counted from the first kick, the burst's bullets leave at about 0.9, 1.0 and 1.1 s, and the
  // flash goes out at about 1.2 s.
  if (MAC10) {
    co_await WaitForSeconds{kBulletGapSeconds};
    fire();
    co_await WaitForSeconds{kBulletGapSeconds};
    fire();
    co_await WaitForSeconds{kBulletGapSeconds};
  }
  if (sprMuzz) sprMuzz->SetEnabled(false);
}

}  // namespace game
