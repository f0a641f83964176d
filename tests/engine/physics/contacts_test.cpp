// Contact messages: what Enter carries, Stay timing, triggers, layer and pair switches,
// compound colliders, objects switched off or destroyed around messages.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

using ContactsTest = PhysicsTest;

// Polls before each 0.02 s frame, so a message that is already logged gives 0. The result counts
// the frames run before the message was seen, and -1 means that none of the maxSteps polls found
// it, which is why callers assert that it is not negative.
int StepsUntil(World& world, const ContactLog* log, const std::string& what, int maxSteps = 200) {
  for (int i = 0; i < maxSteps; ++i) {
    if (log->Count(what) > 0) return i;
    world.Frame(0.02f);
  }
  return -1;
}

// One landing is looked at from both ends: the box's log names the floor as the other side, the
// floor's log names the box, and normal and relative velocity have opposite signs in the two.
TEST_F(ContactsTest, EnterCarriesContactPointsNormalAndTheOtherSide) {
  GameObject* floor = Floor();
  auto* floorLog = floor->AddComponent<ContactLog>();
  floorLog->SetEnabled(false);  // disabled components hear contacts too
  Rigidbody2D* box = Box("box", {0.3f, 2.0f});
  auto* boxLog = box->gameObject()->AddComponent<ContactLog>();
  ASSERT_GE(StepsUntil(world, boxLog, "CollisionEnter"), 0);

  // No frame runs after this point, so nothing is added to the log while the reference is held.
  const ContactEntry& mine = *boxLog->First("CollisionEnter");
  // From the listener's seat, collider and rigidbody belong to the object that was hit, while the
  // "other" pair is the listener's own.
  EXPECT_EQ(mine.collider, floor->GetComponent<BoxCollider2D>());
  EXPECT_EQ(mine.otherCollider, box->GetComponent<BoxCollider2D>());
  // The floor has a collider but no Rigidbody2D. The body is therefore null, and gameObject falls
  // back to the object that holds the collider.
  EXPECT_EQ(mine.rigidbody, nullptr);
  EXPECT_EQ(mine.otherRigidbody, box);
  EXPECT_EQ(mine.gameObject, floor);
  ASSERT_EQ(mine.contacts.size(), 2u);
  for (const ContactPoint2D& p : mine.contacts) {
    EXPECT_NEAR(p.point.y, 0, 0.05f);
    // The box is 1 wide and centred at x = 0.3, so its bottom corners are at -0.2 and 0.8; the
    // bounds add 0.05 of slack on each side.
    EXPECT_GE(p.point.x, -0.25f);
    EXPECT_LE(p.point.x, 0.85f);
    EXPECT_NEAR(p.normal.x, 0, 1e-4f);
    EXPECT_NEAR(p.normal.y, 1, 1e-4f);  // out of the floor, toward the box
  }
  // Two points at nearly the same place would pass the checks above; the distance shows that they
  // come from opposite corners.
  EXPECT_GT(std::abs(mine.contacts[0].point.x - mine.contacts[1].point.x), 0.5f);
  // Taken before the impact is resolved: the floor comes up at the falling speed (about 5 m/s).
  EXPECT_GT(mine.relativeVelocity.y, 4.0f);

  const ContactEntry* theirs = floorLog->First("CollisionEnter");
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(theirs->collider, box->GetComponent<BoxCollider2D>());
  EXPECT_EQ(theirs->rigidbody, box);
  EXPECT_EQ(theirs->gameObject, box->gameObject());
  ASSERT_EQ(theirs->contacts.size(), 2u);
  EXPECT_NEAR(theirs->contacts[0].normal.y, -1, 1e-4f);
  // The bottom of the box starts at y = 1.5, so it lands at about sqrt(2 * 9.81 * 1.5) = 5.4 m/s.
  // The floor sees the box coming down, hence the minus sign.
  EXPECT_LT(theirs->relativeVelocity.y, -4.0f);
  EXPECT_EQ(theirs->step, mine.step);
}

TEST_F(ContactsTest, StayArrivesOncePerFixedStepFromTheStepAfterEnter) {
  Floor();
  Rigidbody2D* box = Box("box", {0, 0.6f});
  // A sleeping pair gets no Stay, which would leave a gap at the end of the sequence checked
  // below.
  box->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  auto* log = box->gameObject()->AddComponent<ContactLog>();
  // Uneven frames: one or two steps each.
  Time::SetFixedDeltaTime(0.01f);
  world.Frames(90);
  const ContactEntry* enter = log->First("CollisionEnter");
  ASSERT_NE(enter, nullptr);
  std::vector<int> stays;
  for (const auto& e : log->entries)
    if (e.what == "CollisionStay") stays.push_back(e.step);
  ASSERT_FALSE(stays.empty());
  // This check and the next two leave no room for a gap or a double: the first Stay is one step
  // after Enter, each later one is exactly one step on, and the last falls in the latest step run.
  // A second Stay in the same step would break the +1 rule.
  EXPECT_EQ(stays.front(), enter->step + 1);
  for (size_t i = 1; i < stays.size(); ++i) EXPECT_EQ(stays[i], stays[i - 1] + 1) << "at stay " << i;
  EXPECT_EQ(stays.back(), g_fixedStep);
  EXPECT_EQ(log->Count("CollisionExit"), 0);
}

// Stays are built only for pairs with a listener; one added mid-contact hears them from the
// next step, also on the body's object when the collider sits on a child.
TEST_F(ContactsTest, StayReachesAListenerAddedWhileTouchingAndStopsWhenItGoes) {
  GameObject* floor = Floor();
  floor->AddComponent<StepCounter>();  // overrides no contact handler
  Rigidbody2D* body = Box("body", {0, 0.5f});
  body->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  // With the body's own box off, the child's collider is the only one that can touch the floor, so
  // each step can bring the body's object one Stay at most.
  body->GetComponent<BoxCollider2D>()->SetEnabled(false);
  GameObject* limb = world.CreateGameObject("limb", body->transform());
  limb->AddComponent<BoxCollider2D>();
  // Lets the contact begin while nobody listens, so the log added next has already missed Enter.
  Steps(10);
  auto* log = body->gameObject()->AddComponent<ContactLog>();
  Steps(5);
  EXPECT_EQ(log->Count("CollisionStay"), 5);
  // A late listener gets no replay of the Enter it missed.
  EXPECT_EQ(log->Count("CollisionEnter"), 0);
  Destroy(log);
  // The first log must not be used from here on, since it has been handed to Destroy. The floor's
  // new log now has to bring the stays back by itself.
  auto* floorLog = floor->AddComponent<ContactLog>();
  Steps(3);
  EXPECT_EQ(floorLog->Count("CollisionStay"), 3);
}

TEST_F(ContactsTest, NoStayWhileTheBodiesSleep) {
  Floor();
  Rigidbody2D* box = Box("box", {0, 0.6f});
  auto* log = box->gameObject()->AddComponent<ContactLog>();
  // 150 steps are three seconds at 0.02 s, enough for the short drop, the settling and Box2D's
  // wait before it puts a resting body to sleep.
  Steps(150);
  ASSERT_TRUE(box->IsSleeping());
  const int stays = log->Count("CollisionStay");
  Steps(20);
  EXPECT_EQ(log->Count("CollisionStay"), stays);
  box->WakeUp();
  Steps(1);
  // The contact lasted through the sleep, so waking the body resumes its stays with exactly one
  // for the one step run.
  EXPECT_EQ(log->Count("CollisionStay"), stays + 1);
}

// A component that has switched its stays off still hears Enter and Exit; the other
// listeners of its object keep theirs, and switching back (or twice either way) counts right.
TEST_F(ContactsTest, AComponentNotListeningToStaysStillGetsEnterAndExit) {
  Floor();
  GameObject* area = world.CreateGameObject("area");
  auto* trigger = area->AddComponent<BoxCollider2D>();
  // The area reaches from -1.5 to 1.5 on both axes, so a box resting at y = 0.5 touches the floor
  // and overlaps the trigger at once. Each phase can then check collision and trigger stays
  // together.
  trigger->SetSize({3, 3});
  trigger->SetIsTrigger(true);
  Rigidbody2D* box = Box("box", {0, 0.5f});
  box->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  auto* quiet = box->gameObject()->AddComponent<ContactLog>();
  auto* loud = box->gameObject()->AddComponent<ContactLog>();
  quiet->ListenToStays(false);
  // The repeated call must change nothing. If listeners were counted per call and not per change
  // of state, the count would drop twice and could silence the other log too.
  quiet->ListenToStays(false);
  EXPECT_FALSE(quiet->listensToStays());

  struct Phase {
    const char* name;
    bool quietListens, loudListens;
  };
  const Phase phases[] = {{"one of two listening", false, true},
                          {"nobody listening", false, false},
                          {"the other one back", true, false},
                          {"both back", true, true}};
  // The logs are cleared after the switches are set, so each phase judges only the stays of its
  // own four steps. The phases run in order on one lasting contact, and each starts from the
  // switches the previous one left.
  for (const Phase& p : phases) {
    quiet->ListenToStays(p.quietListens);
    loud->ListenToStays(p.loudListens);
    quiet->entries.clear();
    loud->entries.clear();
    Steps(4);
    for (auto [log, listens] : {std::pair{quiet, p.quietListens}, std::pair{loud, p.loudListens}}) {
      EXPECT_EQ(log->Count("CollisionStay") > 0, listens) << p.name;
      EXPECT_EQ(log->Count("TriggerStay") > 0, listens) << p.name;
    }
  }
  // Both logs were last cleared at the start of the final phase, so this covers its four steps:
  // turning stays back on must not send Enter again for a contact that is still going on.
  EXPECT_EQ(quiet->Count("CollisionEnter") + loud->Count("CollisionEnter"), 0) << "entered before the phases";

  quiet->ListenToStays(false);
  quiet->entries.clear();
  // Far from both the floor and the area, so the collision and the trigger overlap end together.
  box->transform()->SetPosition({30, 10});
  Steps(2);
  EXPECT_EQ(quiet->Count("CollisionExit"), 1);
  EXPECT_EQ(quiet->Count("TriggerExit"), 1);
  box->transform()->SetPosition({0, 0.5f});
  Steps(2);
  EXPECT_EQ(quiet->Count("CollisionEnter"), 1);
  EXPECT_EQ(quiet->Count("TriggerEnter"), 1);
  // Nothing has been cleared since the stays were switched off, so this covers the steps before
  // the move as well as those after the return.
  EXPECT_EQ(quiet->Count("CollisionStay") + quiet->Count("TriggerStay"), 0);
}

TEST_F(ContactsTest, TriggerReportsEnterStayExitForABodyPassingThrough) {
  GameObject* area = world.CreateGameObject("area");
  auto* trigger = area->AddComponent<BoxCollider2D>();
  // The ball, of radius 0.25, overlaps the area while its centre is between x = -0.75 and 0.75. At
  // 10 units/s it moves 0.2 per step, so it is inside for about seven steps and cannot skip over.
  trigger->SetSize({1, 3});
  trigger->SetIsTrigger(true);
  auto* areaLog = area->AddComponent<ContactLog>();

  GameObject* ballObject = world.CreateGameObject("ball");
  ballObject->transform()->SetPosition({-3, 0});
  auto* ball = ballObject->AddComponent<CircleCollider2D>();
  ball->SetRadius(0.25f);
  auto* body = ballObject->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  // With neither drag nor gravity, only a push from the trigger could change the velocity, which
  // is checked at the end.
  body->SetDrag(0);
  body->SetVelocity({10, 0});
  auto* ballLog = ballObject->AddComponent<ContactLog>();
  Steps(60);

  // The casts give both pairs the same type, which the braced list needs. Each log is then asked
  // about the collider on the opposite side.
  for (auto [log, other] :
       {std::pair{areaLog, static_cast<Collider2D*>(ball)}, std::pair{ballLog, static_cast<Collider2D*>(trigger)}}) {
    EXPECT_EQ(log->Count("TriggerEnter", other), 1);
    EXPECT_EQ(log->Count("TriggerExit", other), 1);
    EXPECT_GE(log->Count("TriggerStay", other), 1);
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.front().what, "TriggerEnter");
    EXPECT_EQ(log->entries.back().what, "TriggerExit");
  }
  EXPECT_NEAR(body->velocity().x, 10, 1e-4f);
  EXPECT_GT(body->position().x, 3);
}

// A limb's trigger area is a child object: the area's object and the limb's both hear it.
TEST_F(ContactsTest, ChildTriggerAreaReportsToItsObjectAndToTheBodysObject) {
  GameObject* target = world.CreateGameObject("target");
  target->tag = "SLOW_PLAYER";
  target->transform()->SetPosition({0, 3});
  auto* targetArea = target->AddComponent<BoxCollider2D>();
  targetArea->SetIsTrigger(true);
  auto* targetLog = target->AddComponent<ContactLog>();

  // In the 50 steps below the limb falls about 5 units, from y = 6 to about 1. The top of its
  // circle is then near 1.8, under the target's lower edge at 2.5, so every overlap has ended.
  Rigidbody2D* limb = Box("limb", {0, 6}, {0.3f, 1});
  auto* limbLog = limb->gameObject()->AddComponent<ContactLog>();
  GameObject* area = world.CreateGameObject("SlowTrigger", limb->transform());
  auto* trigger = area->AddComponent<CircleCollider2D>();
  trigger->SetRadius(0.8f);
  trigger->SetIsTrigger(true);
  auto* areaLog = area->AddComponent<ContactLog>();
  EXPECT_EQ(trigger->attachedRigidbody(), limb);
  Steps(50);  // falls through the target area

  EXPECT_EQ(areaLog->Count("TriggerEnter", targetArea), 1);
  // The circle overlaps the limb's box all the time, but both are shapes of one body and shapes of
  // the same body do not collide.
  EXPECT_EQ(areaLog->Count("TriggerEnter", limb->GetComponent<BoxCollider2D>()), 0);  // not its own body
  EXPECT_EQ(limbLog->Count("TriggerEnter", targetArea), 2);  // through the limb's box and its area
  EXPECT_EQ(targetLog->Count("TriggerEnter", trigger), 1);
  EXPECT_EQ(targetLog->Count("TriggerExit", trigger), 1);
  EXPECT_EQ(areaLog->Count("TriggerExit", targetArea), 1);
}

TEST_F(ContactsTest, LayerPairSwitchedOffEndsARestingContactAndOnRestoresIt) {
  const int limb = LayerMask::NameToLayer("PlayerLimb");
  Floor();
  Rigidbody2D* box = Box("box", {0, 0.6f});
  box->gameObject()->SetLayer(limb);
  auto* log = box->gameObject()->AddComponent<ContactLog>();
  Steps(150);
  ASSERT_TRUE(box->IsSleeping()) << "the switch must reach a resting, sleeping pair";
  ASSERT_EQ(log->Count("CollisionEnter"), 1);

  Physics2D::IgnoreLayerCollision(0, limb, true);
  // Asked with the layers swapped: the setting belongs to the pair, not to an order.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(limb, 0));
  Steps(1);
  EXPECT_EQ(log->Count("CollisionExit"), 1);
  Steps(2);  // falling into the floor
  // The drop is small, about 0.02 in three steps, but it proves that the sleeping body was woken.
  // An Exit alone would leave it hanging in the air.
  EXPECT_LT(box->position().y, 0.5f);

  Physics2D::IgnoreLayerCollision(0, limb, false);
  // The box has sunk only slightly and still overlaps the floor, so the contact starts in this
  // very step, and the solver then lifts the box back to its rest height.
  Steps(1);
  EXPECT_EQ(log->Count("CollisionEnter"), 2);
  Steps(50);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(ContactsTest, LayerChangeOfAnObjectRefiltersItsContacts) {
  Floor();
  Rigidbody2D* box = Box("box", {0, 0.6f});
  auto* log = box->gameObject()->AddComponent<ContactLog>();
  // The box is not on this layer yet, so it still lands normally. Only the later SetLayer call
  // brings the rule to bear on a contact that already exists.
  Physics2D::IgnoreLayerCollision(0, LayerMask::NameToLayer("EnemyLimb"), true);
  Steps(20);
  ASSERT_EQ(log->Count("CollisionEnter"), 1);
  box->gameObject()->SetLayer(LayerMask::NameToLayer("EnemyLimb"));
  Steps(1);
  EXPECT_EQ(log->Count("CollisionExit"), 1);
}

// Two colliders on each of two bodies: four touching pairs; ignoring one leaves three.
TEST_F(ContactsTest, PairIgnoreSwitchesOnlyThatPairOfTheSameTwoBodies) {
  GameObject* floor = Floor();
  auto* b1 = floor->GetComponent<BoxCollider2D>();
  auto* b2 = floor->AddComponent<BoxCollider2D>();
  b2->SetSize({40, 1});
  // Makes both floor colliders shapes of one body, so the four pairs differ only in their
  // colliders. An ignore kept per pair of bodies would end all four.
  floor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);

  GameObject* a = world.CreateGameObject("a");
  a->transform()->SetPosition({0, 0.6f});
  auto* a1 = a->AddComponent<BoxCollider2D>();
  // The two boxes are 1 wide and lie side by side, from x = -1 to 0 and from 0 to 1, so both rest
  // on both floor colliders.
  a1->SetOffset({-0.5f, 0});
  auto* a2 = a->AddComponent<BoxCollider2D>();
  a2->SetOffset({0.5f, 0});
  auto* body = a->AddComponent<Rigidbody2D>();
  body->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  auto* log = a->AddComponent<ContactLog>();
  Steps(30);
  ASSERT_EQ(log->Count("CollisionEnter"), 4);
  for (auto* c : {a1, a2})
    for (auto* f : {b1, b2}) EXPECT_TRUE(c->IsTouching(f));

  Physics2D::IgnoreCollision(a1, b1, true);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(b1, a1));
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(a2, b1));
  log->entries.clear();
  Steps(10);
  ASSERT_EQ(log->Count("CollisionExit"), 1);
  EXPECT_EQ(log->First("CollisionExit")->collider, b1);
  EXPECT_EQ(log->First("CollisionExit")->otherCollider, a1);
  EXPECT_FALSE(a1->IsTouching(b1));
  EXPECT_TRUE(a1->IsTouching(b2));
  EXPECT_TRUE(a2->IsTouching(b1));
  EXPECT_TRUE(a2->IsTouching(b2));
  EXPECT_EQ(log->Count("CollisionStay"), 3 * 10);  // the other three, every step
  // The body does not sink, because b2 still carries a1 and both floor colliders carry a2.
  EXPECT_NEAR(body->position().y, 0.5f, 0.02f);

  Physics2D::IgnoreCollision(a1, b1, false);
  Steps(1);
  // The log has not been cleared since the ignore began, and a2 never left b1, so the single Enter
  // with b1 can only be a1 coming back.
  EXPECT_EQ(log->Count("CollisionEnter", b1), 1);
  EXPECT_TRUE(a1->IsTouching(b1));
}

TEST_F(ContactsTest, ChildColliderIsAShapeOfTheBodyAboveAndKeepsItsOwnTagAndLayer) {
  GameObject* floor = Floor();
  floor->SetLayer(LayerMask::NameToLayer("PlayerLimb"));
  auto* floorLog = floor->AddComponent<ContactLog>();

  GameObject* weapon = world.CreateGameObject("Weapon");
  weapon->transform()->SetPosition({0, 3});
  weapon->AddComponent<BoxCollider2D>()->SetSize({0.2f, 1});
  auto* body = weapon->AddComponent<Rigidbody2D>();
  auto* weaponLog = weapon->AddComponent<ContactLog>();
  GameObject* blade = world.CreateGameObject("AxeCollider", weapon->transform());
  // The blade spans 0.5 to 0.7 below the body's origin, just under the handle's lower end. It
  // would reach the floor first if its layer let it.
  blade->transform()->SetLocalPosition({0, -0.6f});
  blade->tag = "SPIKES";
  blade->SetLayer(LayerMask::NameToLayer("SAWofPLAYER"));  // never touches the player's limbs
  auto* edge = blade->AddComponent<BoxCollider2D>();
  edge->SetSize({1, 0.2f});
  auto* bladeLog = blade->AddComponent<ContactLog>();
  EXPECT_EQ(edge->attachedRigidbody(), body);

  Steps(60);
  EXPECT_EQ(floorLog->Count("CollisionEnter", edge), 0);
  ASSERT_EQ(floorLog->Count("CollisionEnter", weapon->GetComponent<BoxCollider2D>()), 1);
  EXPECT_EQ(bladeLog->Count("CollisionEnter"), 0);
  // On a solid blade the body would have stopped at about 0.7; on the handle it comes to rest at
  // 0.5.
  EXPECT_LT(body->position().y, 0.6f);  // resting on its handle, the blade inside the floor

  // The blade's layer changes at run time: now it cuts.
  blade->SetLayer(LayerMask::NameToLayer("AXEofE"));
  Steps(1);
  ASSERT_EQ(floorLog->Count("CollisionEnter", edge), 1);
  for (const auto& e : floorLog->entries) {
    // The handle's Enter is in the same log, so it is skipped. For the blade, the tag has to be
    // read through the collider, since gameObject names the weapon, which carries the body.
    if (e.collider != edge || e.what != "CollisionEnter") continue;
    EXPECT_EQ(e.collider->gameObject()->tag, "SPIKES");
    EXPECT_EQ(e.rigidbody, body);
    EXPECT_EQ(e.gameObject, weapon);  // the body's object
  }
  // Both the blade's object and the body's object hear it, once each.
  EXPECT_EQ(bladeLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(weaponLog->Count("CollisionEnter", floor->GetComponent<BoxCollider2D>()), 2);  // handle, then blade
  EXPECT_EQ(bladeLog->First("CollisionEnter")->otherCollider, edge);
}

TEST_F(ContactsTest, DeactivatingSendsExitAtOnceAndReactivatingSendsEnter) {
  GameObject* floor = Floor();
  auto* floorLog = floor->AddComponent<ContactLog>();
  Rigidbody2D* box = Box("box", {0, 0.6f});
  auto* boxLog = box->gameObject()->AddComponent<ContactLog>();
  Steps(20);
  ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);

  box->gameObject()->SetActive(false);
  // No step has run since SetActive, so the Exit must have been sent from inside that call.
  EXPECT_EQ(floorLog->Count("CollisionExit", box->GetComponent<BoxCollider2D>()), 1);
  EXPECT_EQ(boxLog->Count("CollisionExit"), 0);  // inactive objects hear nothing
  const size_t heard = boxLog->entries.size();
  Steps(10);
  EXPECT_EQ(boxLog->entries.size(), heard);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);  // switched off, not simulated

  box->gameObject()->SetActive(true);
  // The box was switched off where it rested and comes back still touching, so one step is enough
  // for a new Enter on both sides.
  Steps(1);
  EXPECT_EQ(floorLog->Count("CollisionEnter"), 2);
  EXPECT_EQ(boxLog->Count("CollisionEnter"), 2);
}

// Destroys its object, and switches another object off, from its Enter handler.
class Spoiler : public Component {
 public:
  // May stay null; the handler then only destroys its own object.
  GameObject* victim = nullptr;
  void OnCollisionEnter2D(const Collision2D&) override {
    // Destruction waits until later, so this component is still alive when the next line reads
    // victim.
    Destroy(gameObject());
    if (victim) victim->SetActive(false);
  }
};

TEST_F(ContactsTest, DestroyingAndDeactivatingDuringMessagesIsSafe) {
  GameObject* floor = Floor();
  auto* floorLog = floor->AddComponent<ContactLog>();
  // The boxes stand at x = 1 and x = -1, each 1 wide, so they never touch each other and the floor
  // is their only contact.
  Rigidbody2D* resting = Box("resting", {1, 0.5f});
  auto* restingLog = resting->gameObject()->AddComponent<ContactLog>();
  Rigidbody2D* falling = Box("falling", {-1, 2});
  falling->gameObject()->AddComponent<Spoiler>()->victim = resting->gameObject();
  // The handle turns empty once the object is destroyed, whereas the raw pointer falling would
  // dangle and must not be used after the steps below.
  Handle<GameObject> gone(falling->gameObject());
  Steps(60);
  EXPECT_FALSE(gone);
  EXPECT_FALSE(resting->gameObject()->activeSelf());
  // The resting box is already inactive when its contact ends, so only the floor is told.
  EXPECT_EQ(restingLog->Count("CollisionExit"), 0);
  // The floor heard both arrive and both leave: one switched off mid-delivery, one destroyed.
  EXPECT_EQ(floorLog->Count("CollisionEnter"), 2);
  EXPECT_EQ(floorLog->Count("CollisionExit"), 2);
  EXPECT_EQ(floorLog->Count("CollisionExit", resting->GetComponent<BoxCollider2D>()), 1);
  const size_t heard = floorLog->entries.size();
  Steps(10);
  // Neither the destroyed box nor the inactive one may leave a contact behind that sends a second
  // Exit or further stays.
  EXPECT_EQ(floorLog->entries.size(), heard);
}

}  // namespace
