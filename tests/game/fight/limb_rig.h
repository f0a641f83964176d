// A stick figure of real limbs built in code for the limb-tuning tests: the thirteen limbs of
// the rig by their exact names, each with a body of mass 1, a box collider, a SwapColorOnHit
// and (except the neck, the hub) a fixed joint to its neighbour towards the neck, anchored
// at the end that meets it. Thighs
// carry "PointForce" children 1.2 m apart. Gravity is off; the extra boxes and "PosFixLeg"
// come from the game's own resources.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/game_state.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/flow/gui_manager.h"
#include "game/state/session.h"

namespace limb_test {

using namespace engine;
using namespace game;

constexpr float kStep = 0.02f;  // a frame of this length runs exactly one fixed step

struct LimbDef {
  const char* name;
  Vector2 at;  // position relative to the root
  Vector2 size;
  const char* joinedTo;  // nullptr: no fixed joint
};

// Neck at the top of the torso, arms hanging beside it, legs in a stance.
inline const std::vector<LimbDef>& RigLimbs() {
  static const std::vector<LimbDef> limbs = {
      {"1Quad_Nect ", {0, 3.2f}, {0.3f, 0.7f}, nullptr},
      {"HeadPlayer", {0, 4.1f}, {0.9f, 0.9f}, "1Quad_Nect "},
      {"2Quad_NECT (2)_1_top", {0, 1.9f}, {0.4f, 1.9f}, "1Quad_Nect "},
      {"1Quad_Nect (1)_2_bot", {0, 0}, {0.4f, 1.9f}, "2Quad_NECT (2)_1_top"},
      {"2Quad_Hand_Left", {-0.6f, 1.9f}, {0.3f, 1.9f}, "2Quad_NECT (2)_1_top"},
      {"2Quad_Hand_Right", {0.6f, 1.9f}, {0.3f, 1.9f}, "2Quad_NECT (2)_1_top"},
      {"2Quad_Hand_Left (1)", {-0.6f, 0}, {0.3f, 1.9f}, "2Quad_Hand_Left"},
      {"2Quad_Hand_Right(1)", {0.6f, 0}, {0.3f, 1.9f}, "2Quad_Hand_Right"},
      {"3Quad_Leg_Left", {-0.6f, -1.9f}, {0.3f, 1.94f}, "1Quad_Nect (1)_2_bot"},
      {"3Quad_Leg_Right", {0.6f, -1.9f}, {0.3f, 1.94f}, "1Quad_Nect (1)_2_bot"},
      {"3Quad_Leg_Left (1)", {-0.6f, -3.84f}, {0.3f, 1.94f}, "3Quad_Leg_Left"},
      {"3Quad_Leg_Right (1)", {0.6f, -3.84f}, {0.3f, 1.94f}, "3Quad_Leg_Right"},
  };
  return limbs;
}

constexpr float kSceneFrequency = 5;  // what the scene gives every joint before tuning

struct RigOptions {
  std::vector<std::string> leaveOut;  // limbs not built
  bool neckJoint = false;             // the neck gets a fixed joint to the upper torso
  bool shinHinge = false;             // the right shin already has a hinge joint
  std::string layer = "PlayerLimb";
};

class LimbRigTest : public ::testing::Test {
 protected:
  game::testing::GameState state;  // first: fresh before the world exists, restored after it is gone
  void SetUp() override {
    ASSERT_EQ(Physics2D::LoadLayerSettings(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/settings/layers.json"), "");
    Physics2D::SetGravity({0, 0});
    world = std::make_unique<World>();
  }
  void TearDown() override { world.reset(); }

  // Sets the battle's boxer mode before the fighter is built.
  void SetBoxerMode(bool on) { session().mode = on ? BattleMode::TwoPlayerBoxer : BattleMode::Campaign; }

  GameObject* BuildRig(const RigOptions& options = {}) {
    root = world->CreateGameObject("Fighter");
    root->tag = "Player";
    World::ConstructionScope scope(*world);
    auto* setup = root->AddComponent<SetupScript>();
    setup->nameLayer_body = "Player";
    setup->fix_nameOfLayer = options.layer;
    auto* movement = root->AddComponent<MovementScript>();
    movement->power = 100;
    root->AddComponent<HealthScript>()->health = 100;
    std::map<std::string, GameObject*> made;
    for (const LimbDef& def : RigLimbs()) {
      if (std::find(options.leaveOut.begin(), options.leaveOut.end(), def.name) != options.leaveOut.end()) continue;
      made[def.name] = MakeLimb(def);
    }
    for (const LimbDef& def : RigLimbs()) {
      auto it = made.find(def.name);
      if (it == made.end()) continue;
      const char* to = def.joinedTo ? def.joinedTo : (options.neckJoint ? "2Quad_NECT (2)_1_top" : nullptr);
      if (!to || !made.count(to)) continue;
      auto* joint = it->second->AddComponent<FixedJoint2D>();
      joint->SetConnectedBody(made[to]->GetComponent<Rigidbody2D>());
      // The weld holds its anchor rigidly: put it at the end facing the neighbour (the
      // shoulder, elbow, hip, knee), where the shin's hinge pin also sits.
      const bool neighbourAbove = made[to]->transform()->localPosition().y > def.at.y;
      joint->SetAnchor({0, (neighbourAbove ? 0.5f : -0.5f) * def.size.y});
      joint->SetFrequency(kSceneFrequency);
    }
    if (options.shinHinge && made.count("3Quad_Leg_Right (1)"))
      made["3Quad_Leg_Right (1)"]->AddComponent<HingeJoint2D>();
    if (made.count("2Quad_NECT (2)_1_top"))
      movement->rigi2d = made["2Quad_NECT (2)_1_top"]->GetComponent<Rigidbody2D>();
    for (auto& [name, go] : made) go->AddComponent<SwapColorOnHit>();
    return root;
  }

  GameObject* MakeLimb(const LimbDef& def) {
    GameObject* go = world->CreateGameObject(def.name, root->transform());
    go->transform()->SetLocalPosition(def.at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(1);
    go->AddComponent<BoxCollider2D>()->SetSize(def.size);
    const std::string name = def.name;
    if (name == "3Quad_Leg_Left" || name == "3Quad_Leg_Right")
      world->CreateGameObject("PointForce", go->transform())->transform()->SetLocalPosition({0, -0.5f});
    return go;
  }

  GameObject* Limb(const std::string& name) const {
    Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  SwapColorOnHit* Swap(const std::string& name) const { return Limb(name)->GetComponent<SwapColorOnHit>(); }
  Rigidbody2D* Body(const std::string& name) const { return Limb(name)->GetComponent<Rigidbody2D>(); }
  BoxCollider2D* Box(const std::string& name) const { return Limb(name)->GetComponent<BoxCollider2D>(); }

  void Frames(int n, float seconds = kStep) {
    for (int i = 0; i < n; ++i) world->Frame(seconds);
  }

  Debug::Capture log;
  std::unique_ptr<World> world;
  GameObject* root = nullptr;
};

}  // namespace limb_test
