// StickWeaponScript: a weapon body (stick, sword, dagger, baton, axe, saw, one part of a
// nunchaku, a gun). A hand's PickUpWeapon welds it to the hand with a breakable fixed joint;
// held, it swings with the ragdoll, recoils off limbs and other weapons and is dropped when its
// holder dies or the weld breaks. It decides no damage: the limb code reads `used`,
// `ofPlayer` and `blockdame`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Collision2D;
class FixedJoint2D;
class Joint2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class MovementScript;
class PickUpWeapon;
class SwapColorOnHit;

class StickWeaponScript : public engine::Component {
 public:
  engine::Color colorNormal{1, 1, 1, 1};  // scene
  engine::Color colorBlock{1, 1, 1, 1};   // scene: sprites tagged "BLOCKCOLOR"
  std::vector<engine::Handle<engine::SpriteRenderer>> sprs;
  bool used = false;  // held by a hand
  engine::Handle<engine::FixedJoint2D> fixedJoint2D;
  bool ofPlayer = false;  // the current (or last) holder is the player's fighter
  engine::Handle<engine::Rigidbody2D> rg2d;
  float power = 0;
  engine::Handle<MovementScript> movement;
  int wp_maskOfPlayer = -1, wp_maskOfEnemy = -1, MaskLimit = -1;
  float frequencyFj = 16;
  float breakForce = 3000;
  std::string layerOfBoss;  // the holder's limb layer while held
  engine::Handle<PickUpWeapon> pickUp;
  engine::Handle<SwapColorOnHit> swapColorOnHit;
  bool blockdame = false;                         // block window open: the weapon deals no damage
  bool unIgnore = false;                          // set when picked up; the platform check clears it
  bool attacked = false;                          // a swing push less than 1 s ago
  bool isDagger = false;                          // scene
  bool isBaton = false;                           // scene
  bool isNunchake = false;                        // scene: main part of a nunchaku
  engine::Handle<StickWeaponScript> stickParent;  // scene: the chain part's main part
  bool isNunchakeChil = false;                    // scene: chain part of a nunchaku
  engine::Handle<StickWeaponScript> stickChil;    // scene: the main part's chain part
  engine::Handle<engine::Transform> transAxe;     // the "AxeCollider" child, if any
  int countBlockDame = 0;
  int countBlockDameLate = 0;
  bool contactPlatform = false;
  bool contactWeapon = false;

  // Welds the weapon to a hand at `pos` (world) and puts it on its holder's weapon layer. False,
  // and the weapon left as it was, when in the hand it would overlap the arena's static colliders.
  bool SetupStick(engine::Rigidbody2D* hand, engine::Vector3 pos, const std::string& layerName, bool stateOfP,
                  MovementScript* movementTemp, PickUpWeapon* pickUpTemp, SwapColorOnHit* swapTemp, bool isLeft);
  // Drops the weapon: last push away from the hand, weld off, back on the default layer.
  void resetStick();
  // Recoil after striking a limb, away from the limb. Virtual so that tests can record it.
  virtual void addFoce_(engine::Vector2 direction);
  // Opens or extends the block window (0.25 s real-time steps).
  virtual void resetBlockDame();
  // Swing push of the weapon at a world point; rests 1 s of real time. Virtual for tests.
  virtual void attack_Stick(engine::Vector2 direction, engine::Vector2 pos);
  void addFoce_Pistol(engine::Vector2 direction);
  void addFoce_Pistol_01(engine::Vector2 direction);
  void fixNunchakeChil() { used = false; }
  void resetContactPlatform();
  void resetContactWeapon();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnJointBreak2D(engine::Joint2D* joint) override;

 private:
  bool weaponClash(const engine::Collision2D& collision);
  void pushHolder(engine::Vector2 n, float handRatio, bool holder);
  void holdLayers(int weaponLayer);
  void releaseLayers();

  engine::Coroutine blockWindow();
  engine::Coroutine clearAttacked();
  engine::Coroutine clearContactPlatform();
  engine::Coroutine clearContactWeapon();

  int heldLayer_ = -1;  // the weapon layer whose switches this weapon holds off, or -1
  int heldOwner_ = -1;  // the owner's limb layer of those switches
  int heldBlade_ = -1;  // the blade layer switched off against the owner, or -1
  // The frame the weld broke in, or -1. The weld stays, disabled, for the next pickup; the
  // drop comes on the frame after, as when the broken joint was removed at the frame's end.
  int weldBrokeFrame_ = -1;
};

}  // namespace game
