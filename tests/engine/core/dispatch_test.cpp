// Per-frame handlers go only to classes that override them (in creation order, as before);
// FindObjectsOfType reads a per-type index that follows creation and destruction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collision2d.h"
#include "engine/support/test_components.h"

using namespace engine;

namespace {

// Checks that a world calls per-frame handlers only on components whose class overrides them, and
// that searches by type stay right as objects come and go. The small component classes here differ
// in which handlers they override, and some append a label to this shared list, so its order is
// the order of the calls. Tests that read the list clear it first, because it outlives each world.
// The remaining tests compare handler masks, stay-handler counts and search results before and
// after changes to the world.
std::vector<std::string> g_calls;

class Idle : public Component {};
class Ticks : public Component {
 public:
  std::string label;
  void Update() override { g_calls.push_back(label + ".Update"); }
};
class Follows : public Component {
 public:
  std::string label;
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
};
class TicksToo : public Ticks {};  // inherits an override
class Listens : public Component {
 public:
  // The bodies are empty because only the fact of overriding matters to the mask and the counts.
  void OnCollisionStay2D(const Collision2D&) override {}
  void OnTriggerStay2D(Collider2D*) override {}
};

class Touches : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D&) override {}
  void OnTriggerExit2D(Collider2D*) override {}
};

// Registered without an Update; the subclass below adds one, and the loader's path
// (AddComponent with the registered type) must still call it.
class Plain : public Component {};
ENGINE_COMPONENT(Plain);
// The constant exists for its initializer, which registers the type during static initialization,
// before any test looks it up.
const bool kPlainDeclared = engine_test::AddTestComponent(DeclarePlain);
class PlainButTicks : public Plain {
 public:
  void Update() override { g_calls.push_back("sub.Update"); }
};

TEST(HandlerMaskTest, EachClassReportsWhatItOverrides) {
  struct Case {
    const char* name;
    uint16_t got, want;
  };
  const Case cases[] = {
      {"Idle", OverriddenHandlers<Idle>(), 0},
      {"Ticks", OverriddenHandlers<Ticks>(), kUpdateHandler},
      {"Follows", OverriddenHandlers<Follows>(), kLateUpdateHandler | kFixedUpdateHandler},
      {"TicksToo", OverriddenHandlers<TicksToo>(), kUpdateHandler},
      {"Listens", OverriddenHandlers<Listens>(), kCollisionStayHandler | kTriggerStayHandler},
      {"Touches", OverriddenHandlers<Touches>(), kCollisionEnterHandler | kTriggerExitHandler},
      {"Component", OverriddenHandlers<Component>(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // The registry holds the mask of Plain itself, which says nothing about handlers a subclass
  // adds.
  EXPECT_EQ(FindComponentType(typeid(Plain))->handlers, 0);
}

TEST(HandlerMaskTest, OverridersRunInCreationOrderAndASubclassOfARegisteredTypeStillRuns) {
  g_calls.clear();
  World w;
  GameObject* go = w.CreateGameObject("a");
  go->AddComponent<Idle>();
  go->AddComponent<Ticks>()->label = "t1";
  go->AddComponent<Follows>()->label = "f1";
  go->AddComponent<TicksToo>()->label = "t2";
  // The object is a PlainButTicks but is added under Plain's registered type, whose mask is 0.
  // Relying on that mask would lose its Update, so the component is given every handler instead.
  Component* sub = go->AddComponent(std::make_unique<PlainButTicks>(), FindComponentType(typeid(Plain)));
  EXPECT_EQ(sub->overriddenHandlers(), kAllHandlers);
  // Here the exact class is known at compile time, so its own empty mask is used.
  EXPECT_EQ(go->AddComponent<Idle>()->overriddenHandlers(), 0);
  w.Frame(0);
  // Drops whatever the first frame logged, leaving one complete frame to compare.
  g_calls.clear();
  w.Frame(0.02f);  // exactly one fixed step
  // Fixed updates come first, then all updates, then late updates. Within the updates the order is
  // that of creation: t1, t2, then the subclass.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"f1.FixedUpdate", "t1.Update", "t2.Update", "sub.Update", "f1.LateUpdate"}));
}

TEST(HandlerMaskTest, StayHandlersAreCountedPerObjectUntilTheirComponentsGo) {
  World w;
  GameObject* go = w.CreateGameObject("a");
  go->AddComponent<Ticks>();
  EXPECT_FALSE(go->HasStayHandler(false));
  EXPECT_FALSE(go->HasStayHandler(true));
  auto* first = go->AddComponent<Listens>();
  auto* second = go->AddComponent<Listens>();
  EXPECT_TRUE(go->HasStayHandler(false));
  EXPECT_TRUE(go->HasStayHandler(true));
  // Two components listen, so losing one brings the count from two to one and the object still has
  // a stay handler; only the second removal clears both kinds.
  Destroy(first);
  w.Frame(0);
  EXPECT_TRUE(go->HasStayHandler(false));
  Destroy(second);
  w.Frame(0);
  EXPECT_FALSE(go->HasStayHandler(false));
  EXPECT_FALSE(go->HasStayHandler(true));
}

TEST(TypeIndexTest, FollowsCreationActivationAndDestruction) {
  World w;
  // With the index already built, every component added below has to be entered as it is created,
  // not picked up by a first scan.
  EXPECT_TRUE(FindObjectsOfType<Ticks>().empty());  // builds the index while there are none
  GameObject* a = w.CreateGameObject("a");
  GameObject* b = w.CreateGameObject("b");
  auto* t1 = a->AddComponent<Ticks>();
  auto* t2 = b->AddComponent<TicksToo>();  // a subclass is a Ticks
  b->AddComponent<Idle>();
  auto* t3 = b->AddComponent<Ticks>();
  // Results follow creation order across objects, and the subclass instance is listed under its
  // base as well.
  EXPECT_EQ(FindObjectsOfType<Ticks>(), (std::vector<Ticks*>{t1, t2, t3}));
  EXPECT_EQ(FindObjectsOfType<TicksToo>(), (std::vector<TicksToo*>{t2}));
  EXPECT_EQ(FindObjectOfType<Ticks>(), t1);

  a->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Ticks>(), (std::vector<Ticks*>{t2, t3}));
  EXPECT_EQ(FindObjectOfType<Ticks>(), t2);
  // Once shown again, t1 returns to its old place at the front, as the next list shows.
  a->SetActive(true);

  Destroy(t2);  // gone at once for lookups, freed at the end of the frame
  EXPECT_EQ(FindObjectsOfType<Ticks>(), (std::vector<Ticks*>{t1, t3}));
  w.Frame(0);
  // Read after the frame that frees t2, so the index must no longer hold a pointer to it.
  EXPECT_EQ(w.ComponentsOfType<Ticks>(), (std::vector<Component*>{t1, t3}));
  // Destroying the object takes its component t1 out of the index too.
  Destroy(a);
  w.Frame(0);
  EXPECT_EQ(w.ComponentsOfType<Ticks>(), (std::vector<Component*>{t3}));

  std::vector<Ticks*> buffer{nullptr, nullptr};  // the filling form clears what was there
  FindObjectsOfType(buffer);
  EXPECT_EQ(buffer, (std::vector<Ticks*>{t3}));
}

TEST(TypeIndexTest, EachWorldHasItsOwnIndexAndAssetsAreNeverFound) {
  {
    World w;
    w.CreateGameObject("a")->AddComponent<Follows>();
    // The search takes no world argument, so it relies on the world that is alive at the time.
    EXPECT_EQ(FindObjectsOfType<Follows>().size(), 1u);
  }
  World w;
  // The first world ended with its block, and its component must not turn up in the new one.
  EXPECT_EQ(FindObjectOfType<Follows>(), nullptr);
  GameObject* prefab = w.CreateAsset("prefab");
  prefab->AddComponent<Follows>();
  // The asset carries the component but is not part of the running scene, so the search passes
  // over it.
  EXPECT_EQ(FindObjectOfType<Follows>(), nullptr);
  auto* live = w.CreateGameObject("b")->AddComponent<Follows>();
  EXPECT_EQ(FindObjectOfType<Follows>(), live);
}

}  // namespace
