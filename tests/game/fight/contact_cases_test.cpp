// Contacts through the limb component: that it reads a real collision into the classifier's facts
// (tags of child colliders, sides, boxer modes, death), and what each kind's response does besides
// damage. The order of the cases on plain facts is in contact_classifier_test.cpp.
#include "combat_fixture.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/stick_weapon_script.h"
#include "game/state/session.h"

namespace combat_test {
namespace {

// Each test places limbs so that they overlap slightly, runs one fixed step and reads what the
// resulting contact did: damage on the fighters' health, block flags and knock cooldowns on the
// limbs, and calls counted by the recorders. Fighters and limbs are made inside a
// ConstructionScope, and the step follows after it closes. Flags that waking would overwrite, such
// as a weapon's `used`, are therefore set between the scope and the step.
struct WeaponRecorder : StickWeaponScript {
  std::vector<Vector2> recoils;
  int blockResets = 0;
  void addFoce_(Vector2 d) override { recoils.push_back(d); }
  void resetBlockDame() override { ++blockResets; }
};

// Counts the request to turn round in place of carrying it out.
struct SwitchRecorder : EnemyMovement {
  int switches = 0;
  void switchDirection() override { ++switches; }
};

class ContactCases : public CombatTest {
 protected:
  // The player's and an enemy fighter, roots apart; limbs are added by each test.
  void Fighters() {
    // The fighters' roots carry no body and their torsos sit far away, so the limbs a test adds
    // are the only parts that meet. Call this inside a ConstructionScope of `world`.
    player = std::make_unique<Fighter>(world, true, Vector2{-3, 0}, "Player");
    enemy = std::make_unique<Fighter>(world, false, Vector2{3, 0}, "Enemy");
  }
  // They hold raw pointers into the base fixture's world, which outlives them because members of
  // the derived class are destroyed first.
  std::unique_ptr<Fighter> player, enemy;
};

// A knock sets the limb's and its fighter's cooldowns: the way to see that one happened.
bool Knocked(const SwapColorOnHit* limb) { return limb->feedback().knockCooling() && limb->movement->delayAddForce; }

TEST_F(ContactCases, EnemyFistOnPlayersHeadHurtsFlashesNamesAndBlocksBoth) {
  SwapColorOnHit *head, *fist;
  {
    World::ConstructionScope scope(world);
    Fighters();
    head = player->AddLimb(LimbDef::Hit("Head", "HEAD"));
    // Limb boxes are 1 wide, so centres 0.95 apart overlap by 0.5 + 0.5 - 0.95 = 0.05, enough for
    // a contact in the first step. The other tests use the same offset.
    fist = enemy->AddLimb(LimbDef::Attack("Fist", {0.95f, 0}));
    fist->gameObject()->AddComponent<TypeAttack>()->typeAttack = PUNCH;
  }
  Step();
  EXPECT_EQ(player->health->dame, 1);
  EXPECT_EQ(enemy->health->dame, 0);
  EXPECT_TRUE(head->blockdame);
  EXPECT_TRUE(fist->blockdame);
  EXPECT_TRUE(Knocked(head));
  EXPECT_TRUE(Knocked(fist));
  EXPECT_EQ(head->spr[0]->color, kHit);
  ASSERT_EQ(texts->shown.size(), 1u);
  // The struck limb's nameTag comes first, then the name of the striking limb's attack type.
  EXPECT_EQ(texts->shown[0].text, "HEAD PUNCH");
  EXPECT_EQ(hits->count, 1);
  EXPECT_EQ(rings->count, 1);
  EXPECT_EQ(slow->hits, 1);
  EXPECT_EQ(sound->dame, 1);
}

// Neither fist is a hit limb, so nobody is hurt, but both are knocked and blocked. The clash makes
// a single puff of smoke although two limbs take part in it.
TEST_F(ContactCases, FistOnFistIsAClashWithoutDamage) {
  SwapColorOnHit *mine, *theirs;
  {
    World::ConstructionScope scope(world);
    Fighters();
    mine = player->AddLimb(LimbDef::Attack("Fist"));
    theirs = enemy->AddLimb(LimbDef::Attack("Fist", {0.95f, 0}));
  }
  Step();
  EXPECT_EQ(player->health->dame, 0);
  EXPECT_EQ(enemy->health->dame, 0);
  EXPECT_TRUE(Knocked(mine));
  EXPECT_TRUE(Knocked(theirs));
  EXPECT_TRUE(mine->blockdame);
  EXPECT_TRUE(theirs->blockdame);
  EXPECT_EQ(smoke->count, 1);
  EXPECT_EQ(hits->count, 0);
  EXPECT_EQ(slow->hits, 0);
  EXPECT_TRUE(texts->shown.empty());
}

TEST_F(ContactCases, NoClashInBoxerModeOrForABoxerFixedLimb) {
  // Each pass tries one cause alone: first the boxer mode with an ordinary fist, then the campaign
  // mode with a fixed fist.
  for (bool boxerScene : {true, false}) {
    SCOPED_TRACE(boxerScene ? "boxer scene" : "limb fixed out of limb fights");
    World w;
    session().mode = boxerScene ? BattleMode::TwoPlayerBoxer : BattleMode::Campaign;
    SwapColorOnHit *mine, *theirs;
    {
      World::ConstructionScope scope(w);
      Fighter p(w, true, {-3, 0}, "Player");
      Fighter e(w, false, {3, 0}, "Enemy");
      // Only the player's fist is fixed in the second pass, and that is enough to keep both fists
      // out of the clash.
      mine = p.AddLimb(LimbDef::Attack("Fist").BoxerFixed(!boxerScene));
      theirs = e.AddLimb(LimbDef::Attack("Fist", {0.95f, 0}));
    }
    // The recorder belongs to the fixture's world and is shared by both passes, so its count
    // starts again here.
    smoke->count = 0;
    w.Frame(kStep);
    EXPECT_FALSE(mine->blockdame);
    EXPECT_FALSE(theirs->blockdame);
    EXPECT_EQ(smoke->count, 0);
  }
}

TEST_F(ContactCases, HeadAgainstHeadHurtsBothNamesBounceAndBlocksBoth) {
  SwapColorOnHit *head, *theirs;
  {
    World::ConstructionScope scope(world);
    Fighters();
    head = player->AddLimb(LimbDef::Hit("Head", "HEAD"));
    // This piece has no hit or attack role and is known as a head by its scene tag alone.
    theirs = enemy->AddLimb(LimbDef::Plain("HeadPiece", {0.95f, 0}, "头部"));
  }
  Step();
  EXPECT_EQ(player->health->dame, 2);
  EXPECT_EQ(enemy->health->dame, 2);
  EXPECT_TRUE(head->blockdame);
  EXPECT_TRUE(theirs->blockdame);
  EXPECT_TRUE(Knocked(head));
  EXPECT_TRUE(theirs->feedback().knockCooling());  // the other head is knocked as a limb only
  EXPECT_FALSE(theirs->movement->delayAddForce);
  EXPECT_EQ(theirs->spr[0]->color, kHit);
  ASSERT_EQ(texts->shown.size(), 1u);
  EXPECT_EQ(texts->shown[0].text, "HEAD BOUNCE");
  // Two slow-motion requests, as two heads were hurt, while the text is shown once for the whole
  // contact.
  EXPECT_EQ(slow->hits, 2);
}

// The mirror image of the test before: now the enemy has the limb with the HEAD role and the
// player the piece that is merely tagged. Nothing at all comes of it.
TEST_F(ContactCases, OnlyThePlayersHeadButtsHeadOn) {
  SwapColorOnHit *head, *theirs;
  {
    World::ConstructionScope scope(world);
    Fighters();
    head = enemy->AddLimb(LimbDef::Hit("Head", "HEAD", {0.95f, 0}));
    theirs = player->AddLimb(LimbDef::Plain("HeadPiece", {0, 0}, "头部"));
  }
  Step();
  EXPECT_EQ(player->health->dame, 0);
  EXPECT_EQ(enemy->health->dame, 0);
  EXPECT_FALSE(head->blockdame);
  EXPECT_FALSE(theirs->blockdame);
}

// Two pairs touch in the same step, 10 units apart in height so that they cannot mix: body against
// head, and arm against leg. Both pairs push the fighters and block their limbs, but only the one
// with the enemy's head does damage. The push shows in the fighters' `delayAddForce`, not in the
// limbs' own knock cooldown.
TEST_F(ContactCases, HitLimbsOfTwoSidesPushTheFightersApartAndAHeadButts) {
  SwapColorOnHit *body, *head, *arm, *leg;
  {
    World::ConstructionScope scope(world);
    Fighters();
    body = player->AddLimb(LimbDef::Hit("Body", "BODY"));
    head = enemy->AddLimb(LimbDef::Hit("Head", "HEAD", {0.95f, 0}));
    arm = player->AddLimb(LimbDef::Hit("Arm", "ARM", {0, 10}));
    leg = enemy->AddLimb(LimbDef::Hit("Leg", "LEG", {0.95f, 10}));
  }
  Step();
  EXPECT_EQ(player->health->dame, 1);  // butted by the head; arm against leg hurts no one
  EXPECT_EQ(enemy->health->dame, 0);
  for (SwapColorOnHit* limb : {body, head, arm, leg}) {
    EXPECT_TRUE(limb->blockdame) << limb->gameObject()->name;
    EXPECT_FALSE(limb->feedback().knockCooling()) << limb->gameObject()->name << ": whole fighters only";
  }
  EXPECT_TRUE(player->movement->delayAddForce);
  EXPECT_TRUE(enemy->movement->delayAddForce);
  ASSERT_EQ(texts->shown.size(), 1u);
  EXPECT_EQ(texts->shown[0].text, "BODY BUTT");
}

TEST_F(ContactCases, WeaponHitsOnlyWhenHeldOutOfItsBlockWindowByTheOtherSide) {
  struct Weapon {
    const char* what;
    bool used, blockdame, ofPlayer;
    bool hits;
  };
  // Against a player's arm a weapon needs `used` set and both `blockdame` and `ofPlayer` clear.
  // The first row meets all three conditions, and each of the others breaks exactly one.
  const Weapon weapons[] = {
      {"held by the enemy", true, false, false, true},
      {"held by the player (same side)", true, false, true, false},
      {"lying in the arena", false, false, false, false},
      {"in its block window", true, true, false, false},
  };
  for (const Weapon& wp : weapons) {
    SCOPED_TRACE(wp.what);
    World w;
    SwapColorOnHit* arm;
    WeaponRecorder* weapon;
    // Declared outside the scope because the damage is read after it, and below `w` so that it is
    // destroyed before the world it refers to.
    std::unique_ptr<Fighter> p;
    {
      World::ConstructionScope scope(w);
      p = std::make_unique<Fighter>(w, true, Vector2{-3, 0}, "Player");
      arm = p->AddLimb(LimbDef::Hit("Arm", "ARM"));
      GameObject* stick = MakeStriker(w, "Stick", "Weapon_Stick", SWORD, {0.95f, 0});
      weapon = stick->AddComponent<WeaponRecorder>();
    }
    // After Awake, which starts every weapon free.
    weapon->used = wp.used;
    weapon->blockdame = wp.blockdame;
    weapon->ofPlayer = wp.ofPlayer;
    // The text recorder is shared by all rows, so a text from an earlier row must not be counted
    // in this one.
    texts->shown.clear();
    w.Frame(kStep);
    EXPECT_EQ(p->health->dame, wp.hits ? 1 : 0);
    EXPECT_EQ(arm->blockdame, wp.hits);
    EXPECT_EQ(Knocked(arm), wp.hits);
    EXPECT_EQ(weapon->blockResets, wp.hits ? 1 : 0);
    // An assertion that stops the test, since the lines below read the first recoil.
    ASSERT_EQ(weapon->recoils.size(), wp.hits ? 1u : 0u);
    if (wp.hits) {
      // The arm ends at x = 0.5 and the stick begins at 0.95 - 0.5 = 0.45, so the contact lies to
      // the right of the arm's centre and the recoil has a positive x.
      EXPECT_GT(weapon->recoils[0].x, 0) << "the recoil points from the limb to the contact: away from the limb";
      ASSERT_EQ(texts->shown.size(), 1u);
      EXPECT_EQ(texts->shown[0].text, "ARM SWORD");
    }
  }
}

// For the weapon this counts like a hit: it recoils once and has its block reset once. The fist is
// knocked and blocked as in a clash, and smoke takes the place of damage.
TEST_F(ContactCases, WeaponOnAnAttackLimbSmokesKnocksAndBlocksWithoutDamage) {
  SwapColorOnHit* fist;
  WeaponRecorder* weapon;
  {
    World::ConstructionScope scope(world);
    Fighters();
    fist = player->AddLimb(LimbDef::Attack("Fist"));
    weapon = MakeStriker(world, "Stick", "Weapon_Stick", STICK, {0.95f, 0})->AddComponent<WeaponRecorder>();
  }
  weapon->used = true;  // after Awake, which starts every weapon free
  Step();
  EXPECT_EQ(player->health->dame, 0);
  EXPECT_EQ(smoke->count, 1);
  EXPECT_TRUE(Knocked(fist));
  EXPECT_TRUE(fist->blockdame);
  EXPECT_EQ(weapon->recoils.size(), 1u);
  EXPECT_EQ(weapon->blockResets, 1);
}

// The shield stops the damage and the block but not the knock. Since the spike case did not finish
// the contact, the ally case still gets its turn, and the ally's `addForceFixAI` is the sign that
// it ran.
TEST_F(ContactCases, ShieldedSpikeHitKnocksThenFallsThroughToLaterCases) {
  SwapColorOnHit *arm, *spiked;
  std::unique_ptr<Fighter> ally;
  {
    World::ConstructionScope scope(world);
    Fighters();
    arm = enemy->AddLimb(LimbDef::Hit("Arm", "ARM"));
    // A spiked limb of another enemy: a spike hit and an ally's limb at once.
    ally = std::make_unique<Fighter>(world, false, Vector2{6, 0}, "Enemy");
    spiked = ally->AddLimb(LimbDef::Plain("Spiked", {0.95f, 0}, "SPIKES"));
  }
  arm->shield = true;  // as after a damaging hit earlier in the frame of the contact
  Step();
  EXPECT_EQ(enemy->health->dame, 0);
  EXPECT_FALSE(arm->blockdame);
  EXPECT_TRUE(Knocked(arm));
  EXPECT_TRUE(ally->movement->addForceFixAI) << "the later ally case ran";
  EXPECT_FALSE(spiked->blockdame);
}

// The same layout without the shield: the spikes do their 1 damage and block the arm, which ends
// the handling, so the ally is not pushed although its limb touches the arm.
TEST_F(ContactCases, UnshieldedSpikeHitStopsAtTheSpikeCase) {
  SwapColorOnHit* arm;
  std::unique_ptr<Fighter> ally;
  {
    World::ConstructionScope scope(world);
    Fighters();
    arm = enemy->AddLimb(LimbDef::Hit("Arm", "ARM"));
    ally = std::make_unique<Fighter>(world, false, Vector2{6, 0}, "Enemy");
    ally->AddLimb(LimbDef::Plain("Spiked", {0.95f, 0}, "SPIKES"));
  }
  Step();
  EXPECT_EQ(enemy->health->dame, 1);
  EXPECT_TRUE(arm->blockdame);
  EXPECT_FALSE(ally->movement->addForceFixAI) << "handling ended with the spike case";
  EXPECT_EQ(slow->hits, 0) << "spikes on the other side do not slow time";
  EXPECT_EQ(sound->dame, 0);
}

// A child collider of a limb (a head's shape, a leg's extra box) keeps its own tag; the limb
// counts as tagged so when either its own object or the touched collider is.
GameObject* AddChildBox(World& w, SwapColorOnHit* limb, const std::string& tag, Vector2 localAt) {
  // The box gets no Rigidbody2D of its own, so it is one more shape on the limb's body and its
  // contacts reach the limb.
  GameObject* box = w.CreateGameObject("ChildBox", limb->transform());
  box->tag = tag;
  box->transform()->SetLocalPosition(localAt);
  box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  return box;
}

TEST_F(ContactCases, SpikesOnAHeadShapeTaggedAsHeadCostTwo) {
  {
    World::ConstructionScope scope(world);
    Fighters();
    SwapColorOnHit* head = enemy->AddLimb(LimbDef::Hit("Head", "HEAD"));
    // Three units above the head's own box, which ends at y = 0.5, so the spikes at y = 3 touch
    // only this child. The "head" tag can then come only from the touched collider, and it raises
    // the cost from the 1 an arm pays to 2.
    AddChildBox(world, head, "头部", {0, 3});
    MakeStriker(world, "Spikes", "SPIKES", SPIKES, {0.95f, 3});
  }
  Step();
  EXPECT_EQ(enemy->health->dame, 2);
}

// The reverse of the head shape: the fist touches only the untagged box, and the limb's own object
// makes it a leg. A punch on a leg neither hurts the player nor blocks the fist.
TEST_F(ContactCases, ALegStruckOnItsExtraBoxIsStillALeg) {
  SwapColorOnHit* fist;
  {
    World::ConstructionScope scope(world);
    Fighters();
    SwapColorOnHit* thigh = player->AddLimb(LimbDef::Hit("Thigh", "腿部"));
    AddChildBox(world, thigh, "Untagged", {0, 3});
    fist = enemy->AddLimb(LimbDef::Attack("Fist", {0.95f, 3}));
  }
  Step();
  EXPECT_EQ(player->health->dame, 0);
  EXPECT_FALSE(fist->blockdame);
}

// The fists touch the head from both sides but are 1.9 apart, so they do not touch each other.
// Whichever is handled first counts: damage stays at 1 instead of 2, with one text.
TEST_F(ContactCases, TwoContactsInOneStepTheSecondIsDropped) {
  SwapColorOnHit* head;
  {
    World::ConstructionScope scope(world);
    Fighters();
    head = player->AddLimb(LimbDef::Hit("Head", "HEAD"));
    enemy->AddLimb(LimbDef::Attack("FistL", {0.95f, 0}));
    enemy->AddLimb(LimbDef::Attack("FistR", {-0.95f, 0}));
  }
  Step();
  EXPECT_EQ(player->health->dame, 1);
  EXPECT_EQ(texts->shown.size(), 1u);
  EXPECT_TRUE(head->blockdame);
}

// Vibration follows the setting as it was when the limb was made, and only the player's limbs
// rumble. Without a gamepad the device writes "vibrate" to the log.
TEST_F(ContactCases, OnlyThePlayersLimbsMadeWithTheSettingOnVibrate) {
  const std::string rung = "RUNGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG";
  session().battle.isVibration = true;
  {
    // The three touching pairs sit at heights 0, 10 and 20: a player's head made with the setting
    // on, an enemy's head, and a player's head made with it off. Only the first may rumble.
    World::ConstructionScope scope(world);
    Fighters();
    player->AddLimb(LimbDef::Hit("HeadMadeOn", "HEAD"));
    enemy->AddLimb(LimbDef::Attack("Fist", {0.95f, 0}));
    enemy->AddLimb(LimbDef::Hit("EnemyHead", "HEAD", {0, 10}));
    player->AddLimb(LimbDef::Attack("Fist", {0.95f, 10}));
  }
  session().battle.isVibration = false;
  {
    World::ConstructionScope scope(world);
    player->AddLimb(LimbDef::Hit("HeadMadeOff", "HEAD", {0, 20}));
    enemy->AddLimb(LimbDef::Attack("Fist", {0.95f, 20}));
  }
  session().battle.isVibration = true;  // a later change does not reach limbs already made
  // Capturing starts after the limbs are made, so only messages from the contacts are counted.
  Debug::Capture log;
  Step();
  // Shows that all three heads were really hit; otherwise a single rumble could just mean that the
  // other contacts never happened.
  ASSERT_EQ(player->health->dame, 2);
  ASSERT_EQ(enemy->health->dame, 1);
  EXPECT_EQ(log.Count("vibrate"), 1);
  EXPECT_EQ(log.Count(rung), 1);
}

// Both strikers carry the tag SPIKES and cost 1 damage each; only the attack type tells them
// apart. The bullet is switched off by its hit, while the spikes stay in the arena.
TEST_F(ContactCases, BulletIsSpentOnTheLimbItHits) {
  GameObject *bullet, *spikes;
  {
    World::ConstructionScope scope(world);
    Fighters();
    enemy->AddLimb(LimbDef::Hit("Arm", "ARM"));
    enemy->AddLimb(LimbDef::Hit("Leg", "LEG", {0, 10}));
    bullet = MakeStriker(world, "Bullet", "SPIKES", BULLET, {0.95f, 0});
    spikes = MakeStriker(world, "Spikes", "SPIKES", SPIKES, {0.95f, 10});
  }
  Step();
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_TRUE(spikes->activeSelf());
  EXPECT_EQ(enemy->health->dame, 2);
}

TEST_F(ContactCases, AllySeparationPushesTheOtherFighterWithCooldownAndSwitch) {
  SwapColorOnHit *a, *b;
  std::unique_ptr<Fighter> second;
  SwitchRecorder *switchA, *switchB;
  {
    World::ConstructionScope scope(world);
    Fighters();
    // Both arms belong to enemies, since it takes a second fighter of the same side to get the
    // ally case.
    second = std::make_unique<Fighter>(world, false, Vector2{6, 0}, "Enemy");
    switchA = enemy->root->AddComponent<SwitchRecorder>();
    switchB = second->root->AddComponent<SwitchRecorder>();
    a = enemy->AddLimb(LimbDef::Hit("Arm", "ARM"));
    b = second->AddLimb(LimbDef::Hit("Arm", "ARM", {0.95f, 0}));
  }
  Step();
  EXPECT_EQ(enemy->health->dame + second->health->dame, 0);
  EXPECT_TRUE(enemy->movement->addForceFixAI);
  EXPECT_TRUE(second->movement->addForceFixAI);
  EXPECT_EQ(switchA->switches, 1);
  EXPECT_EQ(switchB->switches, 1);
  EXPECT_FALSE(a->blockdame);
  EXPECT_FALSE(b->blockdame);

  // Part and touch again inside the 0.5 s cooldown: nothing; after it: pushed again.
  auto retouch = [&] {
    // The arms must part for a step first: limbs that stay in touch would not begin a new contact.
    b->transform()->SetPosition({5, 0});
    Step();
    b->transform()->SetPosition({0.95f, 0});
    Step();
  };
  // Takes two steps, 0.04 s, well inside the cooldown, so the total stays at the one switch each
  // from the first touch.
  retouch();
  EXPECT_EQ(switchA->switches + switchB->switches, 2);
  // With the 0.04 s already spent, this runs past the end of the 0.5 s cooldown, and the next
  // touch brings each fighter to its second switch.
  world.RunFor(0.5f, kStep);
  EXPECT_FALSE(second->movement->addForceFixAI);
  retouch();
  EXPECT_EQ(switchA->switches, 2);
  EXPECT_EQ(switchB->switches, 2);
}

// The same two arms that push each other apart in the test before. Only the limbs' `death` flags
// differ, set after the scope and before the step; the fighters' health is left alone.
TEST_F(ContactCases, DeadLimbsMakeNoAllyPushes) {
  std::unique_ptr<Fighter> second;
  SwapColorOnHit *a, *b;
  {
    World::ConstructionScope scope(world);
    Fighters();
    second = std::make_unique<Fighter>(world, false, Vector2{6, 0}, "Enemy");
    a = enemy->AddLimb(LimbDef::Hit("Arm", "ARM"));
    b = second->AddLimb(LimbDef::Hit("Arm", "ARM", {0.95f, 0}));
  }
  a->death = b->death = true;
  Step();
  EXPECT_FALSE(enemy->movement->addForceFixAI);
  EXPECT_FALSE(second->movement->addForceFixAI);
}

}  // namespace
}  // namespace combat_test
