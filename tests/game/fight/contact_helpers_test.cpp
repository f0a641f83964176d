// BodyScript (a push on touching a tagged body) and StickCheckOutPlatform (a weapon's
// trigger noticing it left a platform), on a few bodies without gravity.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../engine/support/process_state.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"
#include "game/fight/body_script.h"
#include "game/fight/stick_check_out_platform.h"
#include "game/fight/stick_weapon_script.h"

namespace {

using namespace engine;
using namespace game;

constexpr float kStep = 0.02f;

struct ContactHelpers : ::testing::Test {
  engine::testing::ProcessState state;  // first: fresh before the world exists, restored after it is gone
  void SetUp() override {
    Physics2D::SetGravity({0, 0});
    world = std::make_unique<World>();
  }
  void TearDown() override { world.reset(); }

  GameObject* Box(const std::string& name, const std::string& tag, Vector2 at, Vector2 size, RigidbodyType2D type) {
    GameObject* go = world->CreateGameObject(name);
    go->tag = tag;
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetMass(1);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetFriction(0);
    return go;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kStep);
  }

  std::unique_ptr<World> world;
};

// A body moving down onto a wide floor whose centre lies far to the right: the push points
// from the contact toward the floor's centre, so it shows as velocity to the right.
struct BodyCase {
  const char* floorTag;
  bool pushed;
};

class BodyScriptPush : public ContactHelpers, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyScriptPush, PushesTowardTheTaggedBodyOnTouch) {
  const BodyCase& c = GetParam();
  Box("Floor", c.floorTag, {5, -1}, {12, 1}, RigidbodyType2D::Static);
  GameObject* self = Box("Self", "Untagged", {0, 0.1f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
  auto* script = self->AddComponent<BodyScript>();
  script->nameTag = "Hot";
  script->power = 100;
  Rigidbody2D* rb = self->GetComponent<Rigidbody2D>();
  rb->SetVelocity({0, -3});
  rb->SetFreezeRotation(true);
  Frames(20);
  // Direction (5, -1) - (~0, -0.5): mostly +x; 100 N on mass 1 for one 0.02 s step.
  if (c.pushed) EXPECT_NEAR(rb->velocity().x, 100 * kStep * 0.995f, 0.05f);
  else EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Tags, BodyScriptPush, ::testing::Values(BodyCase{"Hot", true}, BodyCase{"Untagged", false}));

// A weapon at rest with a trigger child; a body tagged `tag` flies through the trigger.
struct PlatformCase {
  const char* tag;
  bool cleared;
};

class PlatformCheck : public ContactHelpers, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformCheck, ClearsUnIgnoreWhenAPlatformLeavesTheTrigger) {
  const PlatformCase& c = GetParam();
  GameObject* weapon = Box("Stick", "Weapon_Stick", {0, 0}, {0.2f, 2}, RigidbodyType2D::Kinematic);
  auto* stick = weapon->AddComponent<StickWeaponScript>();
  stick->unIgnore = true;
  GameObject* area = world->CreateGameObject("CheckPlatform", weapon->transform());
  auto* trigger = area->AddComponent<BoxCollider2D>();
  trigger->SetSize({1, 1});
  trigger->SetIsTrigger(true);
  area->AddComponent<StickCheckOutPlatform>();
  Physics2D::IgnoreCollision(weapon->GetComponent<BoxCollider2D>(), trigger);
  GameObject* passer = Box("Passer", c.tag, {-3, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
  Physics2D::IgnoreCollision(weapon->GetComponent<BoxCollider2D>(), passer->GetComponent<BoxCollider2D>());
  passer->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Frames(15);  // in by now
  ASSERT_LT(passer->transform()->position().x, 0.5f);
  EXPECT_TRUE(stick->unIgnore);
  Frames(30);  // and out again
  ASSERT_GT(passer->transform()->position().x, 1);
  EXPECT_EQ(stick->unIgnore, !c.cleared);
}

INSTANTIATE_TEST_SUITE_P(Tags, PlatformCheck,
                         ::testing::Values(PlatformCase{"platform", true}, PlatformCase{"Untagged", false}));

TEST_F(ContactHelpers, PlatformCheckWithoutAWeaponDoesNothing) {
  GameObject* area = Box("Loose", "Untagged", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  area->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* check = area->AddComponent<StickCheckOutPlatform>();
  GameObject* passer = Box("Passer", "platform", {-2, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
  passer->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Frames(40);
  EXPECT_FALSE(check->stick);
  EXPECT_GT(passer->transform()->position().x, 1);
}

}  // namespace
