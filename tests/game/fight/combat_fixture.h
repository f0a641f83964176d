// Small fighters of real limbs for the combat tests: a root with HealthScript, MovementScript
// and SetupScript, and limbs with a body, a box collider, sprites and a SwapColorOnHit.
// Gravity is off so that limbs stay where they are put; two limbs touch by overlapping a
// little, and their Box2D contact is what the limb components classify.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/game_state.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/fight/type_attack.h"
#include "game/flow/gui_manager.h"
#include "game/show/hit_effects.h"
#include "game/show/skill_text_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/show/sound_manager.h"
#include "game/state/session.h"

namespace combat_test {

using namespace engine;
using namespace game;

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

inline const Color kNormal{0.2f, 0.3f, 0.4f, 1};
inline const Color kHit{1, 0, 0, 1};
inline const Color kHitA{1, 1, 0, 1};
inline const Color kBlock{0, 1, 0, 1};

// Records what the limb code asks of the controllers of other subsystems.
struct SlowMotionRecorder : SlowMotionScript {
  int hits = 0;
  // Leaves the time scale and the camera to the test.
  void Awake() override {}
  void Start() override {}
  void Update() override {}
  void _SlowOnHit() override { ++hits; }
  void _slowOnDeath() override {}
};
struct SoundRecorder : SoundManager {
  int dame = 0;
  void playClipDame() override { ++dame; }
  void playClip_Dead() override {}
};
struct TextRecorder : SkillTextManager {
  struct Shown {
    Vector3 at;
    std::string text;
    int frame;
  };
  std::vector<Shown> shown;
  void playEffect(Vector3 at, std::string_view text) override {
    shown.push_back({at, std::string(text), Time::frameCount()});
  }
};
struct HitRecorder : HiAManScript {
  int count = 0;
  void play(Vector3) override { ++count; }
};
struct RingRecorder : HitCircleManager {
  int count = 0;
  void playHit(Vector3) override { ++count; }
};
struct SmokeRecorder : HitSmokeManager {
  int count = 0;
  void playEffect(Vector3) override { ++count; }
};

struct LimbDef {
  std::string name = "Limb";
  std::string nameTag;        // a hit limb when set
  std::string nameTagAttack;  // an attack limb when set
  Vector2 at;                 // world position
  std::string sceneTag = "Untagged";
  bool pointForce = false;  // a "PointForce" child at local (0.3, 0.3), off the centre
  bool modeBoxer_Fix = false;

  static LimbDef Hit(std::string name, std::string nameTag, Vector2 at = {}) {
    LimbDef s;
    s.name = std::move(name);
    s.nameTag = std::move(nameTag);
    s.at = at;
    return s;
  }
  static LimbDef Attack(std::string name, Vector2 at = {}) {
    LimbDef s;
    s.name = std::move(name);
    s.nameTagAttack = "Attack";
    s.at = at;
    return s;
  }
  // A limb without a role: it keeps its scene tag.
  static LimbDef Plain(std::string name, Vector2 at, std::string sceneTag) {
    LimbDef s;
    s.name = std::move(name);
    s.at = at;
    s.sceneTag = std::move(sceneTag);
    return s;
  }
  LimbDef WithPointForce() const {
    LimbDef s = *this;
    s.pointForce = true;
    return s;
  }
  LimbDef BoxerFixed(bool fixed) const {
    LimbDef s = *this;
    s.modeBoxer_Fix = fixed;
    return s;
  }
};

class Fighter {
 public:
  GameObject* root = nullptr;
  HealthScript* health = nullptr;
  MovementScript* movement = nullptr;
  SetupScript* setup = nullptr;
  SwapColorOnHit* torso = nullptr;  // the main body
  bool isPlayer = false;

  // Starts a fighter; add limbs, then call Finish() (inside the same construction scope).
  Fighter(World& w, bool player, Vector2 rootAt, const std::string& layer);

  SwapColorOnHit* AddLimb(const LimbDef& def);
  Rigidbody2D* body(SwapColorOnHit* limb) const { return limb->GetComponent<Rigidbody2D>(); }

 private:
  World& world_;
};

inline Fighter::Fighter(World& w, bool player, Vector2 rootAt, const std::string& layer) : isPlayer(player), world_(w) {
  root = w.CreateGameObject(player ? "PlayerFighter" : "EnemyFighter");
  root->tag = player ? "Player" : "Enemy";
  root->transform()->SetPosition(rootAt);
  setup = root->AddComponent<SetupScript>();
  setup->nameLayer_body = player ? "Player" : "Enemy";
  setup->fix_nameOfLayer = layer;
  setup->colorNormal = kNormal;
  setup->colorHit = kHit;
  setup->coloHitA = kHitA;
  setup->timedelay = 0.3f;
  movement = root->AddComponent<MovementScript>();
  movement->power = 100;
  health = root->AddComponent<HealthScript>();
  health->health = 1000;
  // The main body sits far away from the action, and from every other fighter's, so that
  // fighter knocks never disturb the limbs under test.
  static int fighters = 0;
  ++fighters;
  torso = AddLimb(LimbDef::Hit("Torso", "BODY", {40.f * fighters, -40}));
  movement->rigi2d = body(torso);
}

inline SwapColorOnHit* Fighter::AddLimb(const LimbDef& def) {
  GameObject* go = world_.CreateGameObject(def.name, root->transform());
  go->tag = def.sceneTag;
  go->transform()->SetPosition(def.at);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(1);
  rb->SetGravityScale(0);
  go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  GameObject* look = world_.CreateGameObject("Sprite", go->transform());
  look->AddComponent<SpriteRenderer>();
  GameObject* keep = world_.CreateGameObject("Outline", go->transform());
  keep->tag = "BLOCKCOLOR";
  keep->AddComponent<SpriteRenderer>()->color = kBlock;
  if (def.pointForce)
    world_.CreateGameObject("PointForce", go->transform())->transform()->SetLocalPosition({0.3f, 0.3f});
  auto* limb = go->AddComponent<SwapColorOnHit>();
  limb->nameTag = def.nameTag;
  limb->nameTagAttack = def.nameTagAttack;
  limb->modeBoxer_Fix = def.modeBoxer_Fix;
  return limb;
}

// A striking body that is not a limb: spikes, a bullet, a weapon.
inline GameObject* MakeStriker(World& w, const std::string& name, const std::string& tag, TYPE_ATTACK type,
                               Vector2 at) {
  GameObject* go = w.CreateGameObject(name);
  go->tag = tag;
  go->transform()->SetPosition(at);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  go->AddComponent<TypeAttack>()->typeAttack = type;
  return go;
}

// Base fixture: a fresh world with the game's layers, no gravity, recorders as controllers.
class CombatTest : public ::testing::Test {
 protected:
  game::testing::GameState state;  // first: fresh before the world exists, restored after it is gone
  void SetUp() override {
    session().battle = {};
    session().damage = {};
    Random::InitState(1);
    Debug::SetEchoToStderr(false);
    const std::string error =
        Physics2D::LoadLayerSettings(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/settings/layers.json");
    ASSERT_EQ(error, "");
    savedGravity_ = Physics2D::gravity();
    Physics2D::SetGravity({0, 0});
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(kStep);
    GameObject* controllers = world.CreateGameObject("Controllers");
    slow = controllers->AddComponent<SlowMotionRecorder>();
    sound = controllers->AddComponent<SoundRecorder>();
    texts = controllers->AddComponent<TextRecorder>();
    hits = controllers->AddComponent<HitRecorder>();
    rings = controllers->AddComponent<RingRecorder>();
    smoke = controllers->AddComponent<SmokeRecorder>();
    SlowMotionScript::Instance = slow;
    SoundManager::Instance = sound;
    SkillTextManager::Instance = texts;
    HiAManScript::Instance = hits;
    HitCircleManager::Instance = rings;
    HitSmokeManager::Instance = smoke;
  }
  void TearDown() override {
    Physics2D::SetGravity(savedGravity_);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(kStep);
    session().battle = {};
  }

  // One frame of 0.02 s: exactly one fixed step, its contact messages, end of frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  static int Layer(const std::string& name) { return LayerMask::NameToLayer(name); }

  World world;
  SlowMotionRecorder* slow = nullptr;
  SoundRecorder* sound = nullptr;
  TextRecorder* texts = nullptr;
  HitRecorder* hits = nullptr;
  RingRecorder* rings = nullptr;
  SmokeRecorder* smoke = nullptr;

 private:
  Vector2 savedGravity_;
};

}  // namespace combat_test
