// Handler order, Start timing, deferred destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/support/test_components.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

// Shared by all recorders in this file. SetUp empties it before each test, and tests clear it
// again midway to look at one step alone.
std::vector<std::string> g_events;

// Logs each handler as "label.Handler". The default label "?" would show up in the log if a
// handler ran before the label was set.
class Recorder : public Component {
 public:
  std::string label = "?";
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override { g_events.push_back(label + ".Update"); }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};
ENGINE_COMPONENT(Recorder, ENGINE_FIELD(Recorder, label));
const bool kRecorderDeclared = engine_test::AddTestComponent(DeclareRecorder);

// Creates another object from its first Update.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    // Without this guard each frame would add another object, and the second frame's log would
    // hold more than the first object's events.
    if (spawned) return;
    spawned = true;
    World& w = World::Current();
    GameObject* go = w.CreateGameObject("late");
    // While the scope lives, Awake and OnEnable of the new component are held back. That leaves
    // time to set the label, so the log reads "late.Awake" and not "?.Awake".
    World::ConstructionScope scope(w);
    go->AddComponent<Recorder>()->label = "late";
  }
};

// Builds an object with one labelled recorder. The scope ends on return, so for an active object
// Awake and OnEnable are already logged when the caller gets the pointer; the world owns the
// object.
Recorder* Make(World& w, const std::string& label) {
  GameObject* go = w.CreateGameObject(label);
  World::ConstructionScope scope(w);
  auto* r = go->AddComponent<Recorder>();
  r->label = label;
  return r;
}

struct LifecycleTest : ::testing::Test {
  void SetUp() override { g_events.clear(); }
};

TEST_F(LifecycleTest, HandlersRunInOrderAcrossObjects) {
  World w;
  Make(w, "a");
  Make(w, "b");
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_events.clear();
  // One frame finishes each phase for all objects before the next phase begins: both Starts, then
  // both Updates, then both LateUpdates.
  w.Frame(1 / 60.f);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  World w;
  w.CreateGameObject("spawner")->AddComponent<Spawner>();
  // The new object wakes inside the spawner's Update but gets neither Start nor Update nor
  // LateUpdate in that same frame.
  w.Frame(1 / 60.f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  g_events.clear();
  w.Frame(1 / 60.f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisabledComponentSkipsUpdate) {
  World w;
  GameObject* go = w.CreateGameObject("x");
  // Deactivated before the component is added, so waking is postponed and the label can be set
  // without a construction scope.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->label = "x";
  w.Frame(1 / 60.f);
  EXPECT_TRUE(g_events.empty());
  go->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
  g_events.clear();
  // Disabled after waking but before its first frame, so Start is still owed. It is not lost: it
  // comes in the frame after the component is enabled again, ahead of Update.
  r->SetEnabled(false);
  w.Frame(1 / 60.f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"x.OnDisable"}));
  g_events.clear();
  r->SetEnabled(true);
  w.Frame(1 / 60.f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildren) {
  World w;
  Recorder* parent = Make(w, "p");
  Recorder* child = Make(w, "c");
  // Linked after both have woken, so the cleared log afterwards holds just the effects of the
  // deactivation.
  child->transform()->SetParent(parent->transform());
  g_events.clear();
  parent->gameObject()->SetActive(false);
  // The parent is told before the child. The child's own flag stays true; it is inactive through
  // its parent alone.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_TRUE(child->gameObject()->activeSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
  World w;
  Recorder* r = Make(w, "d");
  Handle<Recorder> h(r);
  Handle<GameObject> hg(r->gameObject());
  // Gets Start out of the way, so that the log below shows a plain frame followed by the
  // destruction.
  w.Frame(1 / 60.f);
  g_events.clear();
  Destroy(r->gameObject());
  Destroy(r->gameObject());  // twice is harmless
  // Destroy has merely marked the object: the handle still resolves and the object gets one last
  // Update and LateUpdate, though lookups by name already skip it.
  ASSERT_TRUE(h);
  EXPECT_EQ(GameObject::Find("d"), nullptr) << "a destroyed object is no longer found";
  w.Frame(1 / 60.f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
  EXPECT_FALSE(h);
  EXPECT_FALSE(hg);
  EXPECT_EQ(h.get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  World w;
  Recorder* r = Make(w, "t");
  Handle<Recorder> h(r);
  // Game time runs at half speed, so the delay of 1 s takes 2 s of running time. After 1.9 + 0.2 =
  // 2.1 s, 1.05 s of game time have passed and the object is gone.
  Time::SetTimeScale(0.5f);
  Destroy(r->gameObject(), 1.0f);
  w.RunFor(1.9f);
  EXPECT_TRUE(h) << "0.95 s of game time passed";
  w.RunFor(0.2f);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndDetachesFromGrandparent) {
  World w;
  GameObject* gp = w.CreateGameObject("gp");
  GameObject* p = w.CreateGameObject("p", gp->transform());
  GameObject* c = w.CreateGameObject("c", p->transform());
  Handle<GameObject> hc(c);
  // Destroying the middle object must take its child along and also remove it from the
  // grandparent's child list, which would otherwise keep a dead entry.
  Destroy(p);
  w.Frame(1 / 60.f);
  EXPECT_FALSE(hc);
  EXPECT_EQ(gp->transform()->childCount(), 0);
}

// Adds components and a child to its own object while that object is being destroyed.
class Mourner : public Component {
 public:
  void OnDisable() override { AddRecorders("disable"); }
  void OnDestroy() override {
    AddRecorders("destroy");
    // Adds a child at the last moment, after the object's own destruction has begun; it must be
    // caught by the same flush.
    World::Current().CreateGameObject("wreath", transform())->AddComponent<Recorder>()->label = "wreath";
  }

 private:
  void AddRecorders(const std::string& label) {
    // Eight additions in each handler change the object's component list while its destruction is
    // still in progress, which breaks any loop that relies on the list staying as it was.
    for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Recorder>()->label = label;
  }
};

TEST_F(LifecycleTest, WhatHandlersAddToADyingObjectDiesWithIt) {
  World w;
  GameObject* go = w.CreateGameObject("mourned");
  go->AddComponent<Mourner>();
  Destroy(go);
  w.Frame(1 / 60.f);
  EXPECT_TRUE(w.AllComponents().empty()) << "no component of the dead object stays listed";
  EXPECT_TRUE(w.AllObjects().empty()) << "the child made in OnDestroy died too";
  EXPECT_EQ(g_events, std::vector<std::string>{}) << "what is added to a dying object never wakes";
  // Has no check of its own: it shows that a further frame runs without touching anything left
  // over from the dead object.
  w.Frame(1 / 60.f);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  World w;
  Recorder* r = Make(w, "k");
  GameObject* go = r->gameObject();
  Destroy(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component pending destruction is not returned";
  w.Frame(1 / 60.f);
  // The one component left is the Transform, which belongs to the object itself.
  EXPECT_EQ(go->components().size(), 1u);
  EXPECT_EQ(GameObject::Find("k"), go);
}

TEST_F(LifecycleTest, LookupsByNameTagTypeAndHierarchy) {
  World w;
  GameObject* root = w.CreateGameObject("Fighter");
  root->tag = "Enemy";
  // The trailing blank is intended: names are compared exactly, both by Find and in each part of a
  // path.
  GameObject* neck = w.CreateGameObject("1Quad_Nect ", root->transform());
  GameObject* hand = w.CreateGameObject("2Quad_Hand_Right(1)", neck->transform());
  auto* rec = root->AddComponent<Recorder>();
  EXPECT_EQ(root->transform()->Find("1Quad_Nect "), neck->transform());
  EXPECT_EQ(root->transform()->Find("1Quad_Nect"), nullptr) << "the trailing blank is part of the name";
  EXPECT_EQ(root->transform()->Find("2Quad_Hand_Right(1)"), nullptr) << "Find looks at direct children only";
  EXPECT_EQ(GameObject::Find("Fighter/1Quad_Nect /2Quad_Hand_Right(1)"), hand);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), root);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rec);
  EXPECT_EQ(hand->GetComponentInParent<Recorder>(), rec) << "found from the limb upwards";
  // The search begins with the object itself, so the root's own Transform is found before any
  // child's.
  EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform());
  root->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr) << "hidden objects are not found";
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  // The argument true includes inactive objects, hence all three transforms: root, neck and hand.
  EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
}

TEST_F(LifecycleTest, SetParentKeepsOrResetsTheWorldPose) {
  World w;
  GameObject* parent = w.CreateGameObject("parent");
  parent->transform()->SetPosition({10, 0});
  parent->transform()->SetAngle(90);
  GameObject* a = w.CreateGameObject("a");
  a->transform()->SetPosition({10, 2});
  // Passing true keeps the world pose, so the local one is recomputed. The world offset from the
  // parent is (0, 2); turned back by 90 degrees it becomes (2, 0), and the angle becomes 0 - 90 =
  // -90.
  a->transform()->SetParent(parent->transform(), true);
  EXPECT_NEAR(a->transform()->position().x, 10, 1e-4);
  EXPECT_NEAR(a->transform()->position().y, 2, 1e-4);
  EXPECT_NEAR(a->transform()->localPosition().x, 2, 1e-4) << "parent's +90 deg maps local x to world y";
  EXPECT_NEAR(a->transform()->localAngle(), -90, 1e-4);
  GameObject* b = w.CreateGameObject("b");
  b->transform()->SetLocalPosition({1, 0});
  // Passing false keeps the local values. Local (1, 0) turned by 90 degrees is (0, 1), and the
  // parent's (10, 0) moves it to (10, 1).
  b->transform()->SetParent(parent->transform(), false);
  EXPECT_NEAR(b->transform()->position().x, 10, 1e-4);
  EXPECT_NEAR(b->transform()->position().y, 1, 1e-4);
}

}  // namespace
