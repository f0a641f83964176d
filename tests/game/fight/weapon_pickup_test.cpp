// Picking weapons up and dropping them: the weld, the grip by kind, the layer switches, the
// nunchaku's two parts, the hands that must not pick anything up, the pickup trigger.
#include <gtest/gtest.h>

#include <memory>

#include "game/state/session.h"
#include "weapon_fixture.h"

namespace combat_test {
namespace {

class WeaponPickup : public WeaponTest {
 protected:
  // The player's fighter with one hand at the origin (and a second one far away).
  void PlayerWithHands() {
    World::ConstructionScope scope(world);
    player = std::make_unique<Fighter>(world, true, Vector2{0, 0}, "Player1");
    hand = AddHand(*player, "Hand", {0, 0});
    otherHand = AddHand(*player, "OtherHand", {0, 20}, true);
  }
  std::unique_ptr<Fighter> player;
  PickUpWeapon* hand = nullptr;
  PickUpWeapon* otherHand = nullptr;
};

TEST_F(WeaponPickup, TouchWeldsTheWeaponAtTheGripOnItsSidesLayer) {
  PlayerWithHands();
  StickWeaponScript* sword = Weapon("Weapons/Sword", {0.3f, -0.6f});
  ASSERT_TRUE(sword);
  EXPECT_FALSE(sword->fixedJoint2D->enabled()) << "a lying weapon's weld is off";
  Step();
  ASSERT_TRUE(hand->picked);
  EXPECT_EQ(hand->stickWeapon.get(), sword);
  EXPECT_TRUE(sword->used);
  EXPECT_TRUE(sword->ofPlayer);
  EXPECT_TRUE(sword->unIgnore);
  EXPECT_EQ(sword->layerOfBoss, "Player1");
  EXPECT_EQ(sword->transform()->parent(), hand->transform());
  EXPECT_NEAR(sword->transform()->localAngle(), -90, 1e-3);
  const Vector2 grip = hand->pointWeapon->position(), at = sword->transform()->position();
  EXPECT_NEAR(at.x, grip.x, 1e-4) << "moved to the grip point";
  EXPECT_NEAR(at.y, grip.y, 1e-4);
  EXPECT_EQ(sword->gameObject()->layer(), Layer("WeaponPlayer"));
  EXPECT_TRUE(sword->fixedJoint2D->enabled());
  EXPECT_EQ(sword->fixedJoint2D->connectedBody(), hand->GetComponent<Rigidbody2D>());
  EXPECT_TRUE(Ignored("Player1", "WeaponPlayer")) << "a held weapon spares its holder";
  EXPECT_TRUE(Ignored("WeaponPlayer", "LIMIT"));
  Step();
  EXPECT_TRUE(sword->fixedJoint2D->isConnected());
  EXPECT_EQ(session().weapons.pickups, 1);
}

// The grip trigger shows for 0.5 s of real time after a pickup, also in slow motion.
TEST_F(WeaponPickup, PickupTriggerIsShownForHalfARealSecond) {
  PlayerWithHands();
  Step();  // Start: the trigger is made, hidden
  ASSERT_TRUE(hand->triggerFixWeapon);
  EXPECT_FALSE(hand->triggerFixWeapon->activeSelf());
  EXPECT_EQ(hand->triggerFixWeapon->transform()->parent(), hand->transform());
  EXPECT_EQ(hand->triggerFixWeapon->tag, hand->gameObject()->tag);
  Weapon("Weapons/Stick", {0.3f, -0.6f});
  Step();
  ASSERT_TRUE(hand->picked);
  SlowMotion();
  const double at = Time::realtimeAsDouble();
  EXPECT_TRUE(hand->triggerFixWeapon->activeSelf());
  RunUntil(at, 0.48);
  EXPECT_TRUE(hand->triggerFixWeapon->activeSelf());
  RunUntil(at, 0.52);
  EXPECT_FALSE(hand->triggerFixWeapon->activeSelf());
}

TEST_F(WeaponPickup, GripTurnsAndMirrorsByKindAndHand) {
  struct Case {
    const char* prefab;
    bool left;
    float angle;
    Vector3 scale;
  };
  const Case cases[] = {
      {"Weapons/Sword", false, -90, {1, 1, 1}},  {"Weapons/Sword", true, -90, {1, 1, 1}},
      {"Weapons/Dagger", true, 0, {1, 1, 1}},    {"Weapons/Dagger", false, 180, {1, 1, 1}},
      {"Weapons/Baton", true, 180, {-1, -1, 1}}, {"Weapons/Baton", false, 180, {-1, 1, 1}},
  };
  PlayerWithHands();
  Step();
  Rigidbody2D* body = hand->GetComponent<Rigidbody2D>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefab) + (c.left ? " in a left hand" : " in a right hand"));
    StickWeaponScript* w = Weapon(c.prefab, {0, 10});
    ASSERT_TRUE(w);
    w->SetupStick(body, {0, 0, 0}, "Player1", true, player->movement, hand, nullptr, c.left);
    EXPECT_NEAR(w->transform()->localAngle(), c.angle, 1e-3);
    const Vector3 s = w->transform()->localScale();
    EXPECT_EQ(s.x, c.scale.x);
    EXPECT_EQ(s.y, c.scale.y);
    w->resetStick();
    Destroy(w->gameObject());
  }
}

// A hand lying on the floor, turned so that the weapon would point down: the grip would put
// the axe's shaft through the floor (and a drop then let it fall out of the arena). No grip
// until the hand turns the weapon clear; the axe stays as it lay.
TEST_F(WeaponPickup, NoGripThatWouldSinkTheWeaponIntoTheFloor) {
  PlayerWithHands();
  {
    World::ConstructionScope scope(world);
    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -1.8f});
    floor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    floor->AddComponent<BoxCollider2D>()->SetSize({40, 2});
  }
  Rigidbody2D* body = hand->GetComponent<Rigidbody2D>();
  body->SetRotation(-90);                                             // an axe gripped now would point straight down
  StickWeaponScript* axe = Weapon("Weapons/Axe", {0.4f, -0.6f}, 90);  // on the floor, touching the hand
  ASSERT_TRUE(axe);
  Step(5);
  EXPECT_FALSE(hand->picked);
  EXPECT_FALSE(axe->used);
  EXPECT_EQ(axe->transform()->parent(), nullptr);
  EXPECT_FALSE(axe->fixedJoint2D->enabled());
  EXPECT_EQ(axe->gameObject()->layer(), 0);
  const Vector2 lay = axe->transform()->position();
  EXPECT_NEAR(lay.x, 0.4f, 0.2f) << "not moved to the grip";
  EXPECT_NEAR(lay.y, -0.6f, 0.2f);
  EXPECT_NEAR(axe->transform()->angle(), 90, 10) << "not turned with the hand";
  EXPECT_EQ(session().weapons.pickups, 0);
  // Turned over and resting on the axe again, the hand would hold it level above the floor.
  body->SetRotation(180);
  body->SetPosition({lay.x + 0.3f, lay.y + 0.6f});
  Step(3);
  ASSERT_TRUE(hand->picked);
  EXPECT_EQ(hand->stickWeapon.get(), axe);
  EXPECT_EQ(axe->transform()->parent(), hand->transform());
  EXPECT_FALSE(axe->GetComponent<Rigidbody2D>()->OverlapsStaticAt(Vector2(axe->transform()->position()),
                                                                  axe->transform()->angle()));
}

TEST_F(WeaponPickup, HandsThatMustNotPickUp) {
  {
    PlayerWithHands();
    player->health->deathed = true;
    StickWeaponScript* sword = Weapon("Weapons/Sword", {0.3f, -0.6f});
    Step(3);
    EXPECT_FALSE(hand->picked) << "a dead fighter's hand";
    EXPECT_FALSE(sword->used);
    player->health->deathed = false;
    Step(2);
    EXPECT_TRUE(hand->picked) << "alive again, the same touch picks it up";
  }
  // A weapon held by an enemy's hand is not taken by the player's hand touching it.
  std::unique_ptr<Fighter> enemy;
  PickUpWeapon* enemyHand;
  {
    World::ConstructionScope scope(world);
    enemy = std::make_unique<Fighter>(world, false, Vector2{0, -40}, "EnemyLimb");
    enemyHand = AddHand(*enemy, "EnemyHand", {0, 30});
  }
  StickWeaponScript* axe = Weapon("Weapons/Axe", {0.3f, 29.4f});
  Step();
  ASSERT_TRUE(enemyHand->picked);
  ASSERT_TRUE(axe->used);
  EXPECT_FALSE(axe->ofPlayer);
  // Bring the player's free hand onto the held axe.
  otherHand->GetComponent<Rigidbody2D>()->SetPosition({0.4f, 30.6f});
  Step(5);
  EXPECT_FALSE(otherHand->picked);
  EXPECT_EQ(axe->pickUp.get(), enemyHand);
  EXPECT_EQ(axe->transform()->parent(), enemyHand->transform());
}

// Either part of a nunchaku in the hand welds the main part; both report held; a drop frees both.
TEST_F(WeaponPickup, NunchakuByEitherPart) {
  for (const bool byChain : {false, true}) {
    SCOPED_TRACE(byChain ? "touching the chain part" : "touching the main part");
    World w;
    Physics2D::SetGravity({0, 0});
    std::unique_ptr<Fighter> f;
    PickUpWeapon* h;
    {
      World::ConstructionScope scope(w);
      f = std::make_unique<Fighter>(w, true, Vector2{0, 0}, "Player1");
      SwapColorOnHit* limb = f->AddLimb(LimbDef::Attack("Hand", {0, 0}));
      h = limb->gameObject()->AddComponent<PickUpWeapon>();
      h->pointWeapon = w.CreateGameObject("PointWeapon", limb->transform())->transform();
    }
    // The chain part sits 2.05 above the main part's grip.
    GameObject* t = Resources::LoadPrefab("Weapons/Nunchaku");
    ASSERT_TRUE(t);
    GameObject* copy = Instantiate(t, Vector3{0.2f, byChain ? -2.3f : -0.6f, 0}, 0);
    StickWeaponScript* main = copy->GetComponent<StickWeaponScript>();
    StickWeaponScript* chain = main->stickChil;
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->stickParent.get(), main);
    w.Frame(kStep);
    ASSERT_TRUE(h->picked);
    EXPECT_EQ(h->stickWeapon.get(), main) << "the hand remembers the main part";
    EXPECT_EQ(main->transform()->parent(), h->transform());
    EXPECT_TRUE(main->used);
    EXPECT_TRUE(chain->used);
    EXPECT_EQ(chain->gameObject()->layer(), Layer("WeaponPlayer"));
    EXPECT_TRUE(main->fixedJoint2D->enabled());
    h->_freeWeapon();
    EXPECT_FALSE(main->used);
    EXPECT_FALSE(chain->used);
    EXPECT_EQ(chain->gameObject()->layer(), 0) << "the chain part goes free with the main part";
    EXPECT_EQ(main->transform()->parent(), nullptr);
    w.Frame(kStep);
    EXPECT_FALSE(chain->used);
    EXPECT_FALSE(Ignored("Player1", "WeaponPlayer"));
  }
}

// Dropping one of two weapons held on one side keeps the other one off its holder's limbs;
// the last drop switches the pair back on.
TEST_F(WeaponPickup, DropRestoresCollisionsOnlyWhenNoWeaponOfThatSideIsHeld) {
  PlayerWithHands();
  StickWeaponScript* a = Weapon("Weapons/Sword", {0.3f, -0.6f});
  StickWeaponScript* b = Weapon("Weapons/Dagger", {0.3f, 19.6f});
  Step();
  ASSERT_TRUE(a->used);
  ASSERT_TRUE(b->used);
  EXPECT_EQ(LayerSwitches::Holds(Layer("Player1"), Layer("WeaponPlayer")), 2);
  hand->_freeWeapon();
  EXPECT_EQ(a->gameObject()->layer(), 0);
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_FALSE(a->fixedJoint2D->enabled());
  EXPECT_EQ(a->fixedJoint2D->connectedBody(), nullptr);
  EXPECT_TRUE(Ignored("Player1", "WeaponPlayer")) << "the dagger is still held";
  EXPECT_TRUE(Ignored("WeaponPlayer", "LIMIT"));
  otherHand->_freeWeapon();
  EXPECT_FALSE(Ignored("Player1", "WeaponPlayer"));
  EXPECT_FALSE(Ignored("WeaponPlayer", "LIMIT"));
  EXPECT_EQ(session().weapons.drops, 2);
}

// An axe's blade cuts as spikes while held and is harmless once dropped.
TEST_F(WeaponPickup, AxeBladeIsSpikesOnlyWhileHeld) {
  PlayerWithHands();
  StickWeaponScript* axe = Weapon("Weapons/Axe", {0.3f, -0.6f});
  ASSERT_TRUE(axe->transAxe);
  GameObject* blade = axe->transAxe->gameObject();
  EXPECT_EQ(blade->tag, "Untagged");
  Step();
  ASSERT_TRUE(axe->used);
  EXPECT_EQ(blade->tag, "SPIKES");
  EXPECT_EQ(blade->layer(), Layer("SAWofPLAYER"));
  EXPECT_TRUE(Ignored("Player1", "SAWofPLAYER"));
  hand->_freeWeapon();
  EXPECT_EQ(blade->tag, "Untagged");
  EXPECT_EQ(blade->layer(), Layer("Axe"));
}

// After a drop the hand picks nothing up for 2 s of real time, however slow the game runs.
TEST_F(WeaponPickup, HandIsFreeTwoRealSecondsAfterADrop) {
  PlayerWithHands();
  StickWeaponScript* sword = Weapon("Weapons/Sword", {0.3f, -0.6f});
  Step();
  ASSERT_TRUE(hand->picked);
  SlowMotion();
  hand->_freeWeapon();
  const double at = Time::realtimeAsDouble();
  sword->GetComponent<Rigidbody2D>()->SetPosition({0.3f, -0.6f});  // still touching the hand
  RunUntil(at, 1.98);
  EXPECT_TRUE(hand->picked);
  EXPECT_FALSE(sword->used) << "no pickup while the hand is releasing";
  RunUntil(at, 2.1);
  EXPECT_TRUE(sword->used) << "free again: the touch picks the sword up";
}

}  // namespace
}  // namespace combat_test
