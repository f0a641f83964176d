// What a limb makes of its scene values when it is created and when its scene starts.
#include "combat_fixture.h"
#include "game/fight/pick_up_weapon.h"
#include "game/state/session.h"

namespace combat_test {
namespace {

// Limbs are built through Fighter inside a World::ConstructionScope, and what they derive is read
// back only after that block has closed, so each scene value has to be written within it. Roles,
// name flags and push factors are checked without running a frame. Sprite colours and sorting
// orders belong to the start step and need a Step() first. The last tests take parts of the
// fighter away, or name a layer that does not exist, and look for the resulting errors in the log.
class LimbSetup : public CombatTest {};

// Each row gets its own World, so no fighter from an earlier row is around when the next one is
// built. The last three fields checked follow the side alone and must come out the same whatever
// the role.
TEST_F(LimbSetup, RolesGiveTagsAndTheOtherSidesAttackTag) {
  struct Role {
    bool player;
    const char* nameTag;
    const char* nameTagAttack;
    const char* sceneTag;
    const char* tag;  // the limb's tag afterwards
    bool isHit;
    const char* tagHit;  // what strikes it
  };
  // Example: the enemy row with both "ARM" and "Attack" ends with tag "ARM", isHit true and tagHit
  // "PlayerAttack". With "Attack" alone the same enemy gets the tag "EnemyAttack" and nothing
  // strikes it.
  const Role roles[] = {
      {true, "HEAD", "", "Untagged", "HEAD", true, "EnemyAttack"},
      {false, "HEAD", "", "Untagged", "HEAD", true, "PlayerAttack"},
      {true, "", "Attack", "Untagged", "PlayerAttack", false, ""},
      {false, "", "Attack", "Untagged", "EnemyAttack", false, ""},
      {false, "ARM", "Attack", "Untagged", "ARM", true, "PlayerAttack"},  // a hit role wins
      {true, "", "", "头部", "头部", false, ""},                          // no role: scene tag kept
  };
  for (const Role& r : roles) {
    SCOPED_TRACE(std::string(r.player ? "player " : "enemy ") + r.nameTag + "/" + r.nameTagAttack);
    World w;
    // Declared outside the block because the checks run after it closes; the limb lives on in the
    // world when the Fighter helper is gone.
    SwapColorOnHit* limb;
    {
      World::ConstructionScope scope(w);
      Fighter f(w, r.player, {0, 0}, r.player ? "Player" : "Enemy");
      LimbDef def = LimbDef::Plain("Limb", {0, 0}, r.sceneTag);
      def.nameTag = r.nameTag;
      def.nameTagAttack = r.nameTagAttack;
      limb = f.AddLimb(def);
    }
    EXPECT_EQ(limb->gameObject()->tag, r.tag);
    EXPECT_EQ(limb->isHit, r.isHit);
    EXPECT_EQ(limb->tagHit, r.tagHit);
    EXPECT_EQ(limb->isPlayer, r.player);
    EXPECT_EQ(limb->tagName, r.player ? "Player" : "Enemy");
    EXPECT_EQ(limb->tagTriggerCheckAttack, r.player ? "SLOWTRIGGER" : "SLOW_PLAYER");
    EXPECT_EQ(limb->gameObject()->layer(), LayerMask::NameToLayer(r.player ? "Player" : "Enemy"));
  }
}

// The limbs stand 3 units apart so that they do not start on top of each other.
TEST_F(LimbSetup, NameTagsMarkHeadBodyHandAndLeg) {
  SwapColorOnHit *head, *body, *hand, *leg, *fist;
  {
    World::ConstructionScope scope(world);
    Fighter f(world, false, {0, 0}, "Enemy");
    head = f.AddLimb(LimbDef::Hit("Head", "HEAD"));
    body = f.AddLimb(LimbDef::Hit("Body", "BODY", {0, 3}));
    hand = f.AddLimb(LimbDef::Hit("Hand", "ARM", {0, 6}));
    leg = f.AddLimb(LimbDef::Hit("Leg", "LEG", {0, 9}));
    // The leg flag and the PickUpWeapon must both be in place before the scope closes, since
    // pickUp, fixWeapon and the changed nameTag are read right after it without a frame in
    // between.
    leg->isLeg = true;
    leg->gameObject()->AddComponent<PickUpWeapon>();
    fist = f.AddLimb(LimbDef::Attack("Fist", {0, 12}).WithPointForce());
  }
  EXPECT_TRUE(head->isHead);
  EXPECT_FALSE(body->isHead);
  EXPECT_TRUE(body->isBody);
  EXPECT_TRUE(hand->isHand);
  EXPECT_EQ(leg->nameTag, "leg");
  EXPECT_EQ(leg->gameObject()->tag, "LEG") << "the tag is taken before the leg's word changes";
  EXPECT_TRUE(leg->pickUp);
  EXPECT_TRUE(leg->fixWeapon);
  // The hand has neither the leg flag nor a PickUpWeapon, so it shows that fixWeapon is not simply
  // set on every limb.
  EXPECT_FALSE(hand->fixWeapon);
  EXPECT_TRUE(fist->trans_pointAT);
  EXPECT_EQ(fist->trans_pointAT->gameObject()->name, "PointForce");
  EXPECT_FALSE(head->trans_pointAT);
}

// The mode is set before the fighter is built because the limb takes its factors while being
// created. Boxer mode halves the fighter's power, 120 to 60, and changes two of the ratios, while
// ratioAddForceHit stays 0.6 in both modes.
TEST_F(LimbSetup, PushFactorsOutsideAndInsideBoxerMode) {
  for (bool boxer : {false, true}) {
    SCOPED_TRACE(boxer ? "boxer" : "normal");
    World w;
    session().mode = boxer ? BattleMode::TwoPlayerBoxer : BattleMode::Campaign;
    SwapColorOnHit* limb;
    {
      World::ConstructionScope scope(w);
      Fighter f(w, true, {0, 0}, "Player");
      f.movement->power = 120;
      limb = f.AddLimb(LimbDef::Hit("Limb", "ARM"));
    }
    EXPECT_EQ(limb->bolbox, boxer);
    EXPECT_FLOAT_EQ(limb->power, boxer ? 60.f : 120.f);
    EXPECT_FLOAT_EQ(limb->ratioPowerAttack, boxer ? 0.3f : 0.26f);
    EXPECT_FLOAT_EQ(limb->ratioAddForceDame, boxer ? 6.f : 7.f);
    EXPECT_FLOAT_EQ(limb->ratioAddForceHit, 0.6f);
    // modeBoxer is read only after a frame has run, unlike bolbox, which already has to be right
    // before it.
    w.Frame(kStep);
    EXPECT_EQ(limb->modeBoxer, boxer);
  }
}

// Three limbs separate the rules: a plain arm is painted and stays at order 0, a head goes to
// order 1, and an arm with its own local colour keeps that colour and also goes to order 1.
TEST_F(LimbSetup, StartPaintsSpritesButBlockColourOnesAndOrdersHeadsAbove) {
  SwapColorOnHit *arm, *head, *local;
  const Color own{0.5f, 0.5f, 0.5f, 1};
  {
    World::ConstructionScope scope(world);
    Fighter f(world, true, {0, 0}, "Player");
    arm = f.AddLimb(LimbDef::Hit("Arm", "ARM"));
    head = f.AddLimb(LimbDef::Hit("Head", "HEAD", {0, 3}));
    local = f.AddLimb(LimbDef::Hit("Local", "ARM", {0, 6}));
    local->isColorLocal = true;
    local->ColorLocal = own;
  }
  Step();
  EXPECT_TRUE(arm->callStart);
  EXPECT_EQ(arm->spr[0]->color, kNormal);
  EXPECT_EQ(arm->spr[0]->sortingOrder, 0);
  // The second sprite carries the block colour, and the start step must leave it alone while
  // painting the first.
  EXPECT_EQ(arm->spr[1]->color, kBlock);
  EXPECT_EQ(head->spr[0]->sortingOrder, 1);
  EXPECT_EQ(local->spr[0]->color, own);
  EXPECT_EQ(local->spr[0]->sortingOrder, 1);
  EXPECT_EQ(arm->colorHit, kHit);
  EXPECT_EQ(arm->colorHitA, kHitA);
  EXPECT_FLOAT_EQ(arm->timedelay, 0.3f);
}

// The fighter's normal colour is changed after the first start, so a repaint reveals whether
// Start() did its work again. callStart is the guard: once true, Start() returns without effect
// until offCalls() clears it.
TEST_F(LimbSetup, StartRunsOnceUnlessReArmedByOffCalls) {
  SwapColorOnHit* arm;
  SetupScript* setup;
  {
    World::ConstructionScope scope(world);
    Fighter f(world, false, {0, 0}, "Enemy");
    setup = f.setup;
    arm = f.AddLimb(LimbDef::Hit("Arm", "ARM"));
  }
  Step();
  const Color repainted{0.9f, 0.1f, 0.1f, 1};
  setup->colorNormal = repainted;
  arm->Start();
  EXPECT_EQ(arm->spr[0]->color, kNormal) << "a second start step does nothing";
  arm->offCalls();
  EXPECT_FALSE(arm->callStart);
  arm->Start();
  EXPECT_EQ(arm->spr[0]->color, repainted);
  EXPECT_TRUE(arm->callStart);
}

// The limb has no fighter above it, so each of the three scripts it looks for is missing and must
// be named in an error of its own. The log capture comes first, because the errors are written
// while the limb is being created.
TEST_F(LimbSetup, MissingFighterPartsAreReportedByLimbName) {
  Debug::Capture log;
  GameObject* loose = world.CreateGameObject("LooseLimb");
  SwapColorOnHit* limb;
  {
    World::ConstructionScope scope(world);
    loose->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    loose->AddComponent<BoxCollider2D>();
    limb = loose->AddComponent<SwapColorOnHit>();
    limb->nameTag = "ARM";
  }
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"LooseLimb", "SetupScript"}));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"LooseLimb", "MovementScript"}));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"LooseLimb", "HealthScript"}));
  // It still lives through frames, knocks and damage without its fighter.
  Step(2);
  // These calls would normally reach the fighter's scripts. The test passes only if they get
  // through without them and the limb still ends up dead.
  limb->add_force({1, 0}, 7);
  limb->changeHealth(1);
  limb->add_froceOnDeath();
  Step(2);
  EXPECT_TRUE(limb->death);
}

// The error has to hold both the limb's name and the bad layer name, so that the faulty scene
// value can be found from the log alone.
TEST_F(LimbSetup, UnknownLimbLayerIsReported) {
  Debug::Capture log;
  {
    World::ConstructionScope scope(world);
    Fighter f(world, false, {0, 0}, "NoSuchLayer");
    f.AddLimb(LimbDef::Hit("Arm", "ARM"));
  }
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Arm", "NoSuchLayer"}));
}

}  // namespace
}  // namespace combat_test
