// Instantiate copies serialised fields and remaps references inside the copied tree.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/support/test_components.h"

using namespace engine;

namespace {

// Holds plain values beside handles that point into the copied tree, out of it and, through a
// list, at several limbs, so one copy exercises each way a field can be carried over.
class Limb : public Component {
 public:
  int hits = 0;
  float weight = 1;
  std::string role = "ARM";
  Handle<GameObject> root;     // inside the tree
  Handle<Limb> neighbour;      // inside the tree
  Handle<GameObject> outside;  // outside the tree: kept
  std::vector<Handle<Limb>> all;
  // Left out of the ENGINE_COMPONENT list below, so it is not a registered field and the copy's
  // value comes from its own Awake; -1 means Awake has not run.
  int awakeSawHits = -1;
  void Awake() override { awakeSawHits = hits; }
};
ENGINE_COMPONENT(Limb, ENGINE_FIELD(Limb, hits), ENGINE_FIELD(Limb, weight), ENGINE_FIELD(Limb, role),
                 ENGINE_FIELD(Limb, root), ENGINE_FIELD(Limb, neighbour), ENGINE_FIELD(Limb, outside),
                 ENGINE_FIELD(Limb, all));
// The initialiser runs during static initialisation, so the type is registered before the first
// test starts.
const bool kLimbDeclared = engine_test::AddTestComponent(DeclareLimb);

TEST(InstantiateTest, CopiesTheTreeAndRemapsInnerReferences) {
  World w;
  GameObject* arena = w.CreateGameObject("arena");
  GameObject* root = w.CreateGameObject("fighter");
  root->tag = "Enemy";
  GameObject* a = w.CreateGameObject("a", root->transform());
  GameObject* b = w.CreateGameObject("b", root->transform());
  // One child is inactive, to show that the active flag is copied and that handles to a limb on an
  // inactive object are still remapped.
  b->SetActive(false);
  a->transform()->SetLocalPosition({1, 2});
  auto* la = a->AddComponent<Limb>();
  auto* lb = b->AddComponent<Limb>();
  la->hits = 7;
  la->weight = 2.5f;
  la->role = "HEAD";
  la->root = root;
  la->neighbour = lb;
  la->outside = arena;
  // The list holds the limb itself and its sibling, so remapping must work for self references and
  // inside vectors.
  la->all = {la, lb};

  GameObject* copy = Instantiate(root, Vector3{5, 0}, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->tag, "Enemy");
  GameObject* ca = copy->transform()->Find("a")->gameObject();
  GameObject* cb = copy->transform()->Find("b")->gameObject();
  EXPECT_FALSE(cb->activeSelf());
  // The copied root stands at x = 5 and the child keeps its local x = 1, which gives 6 in the
  // world.
  EXPECT_NEAR(ca->transform()->position().x, 6, 1e-5);
  auto* cla = ca->GetComponent<Limb>();
  ASSERT_NE(cla, nullptr);
  EXPECT_EQ(cla->hits, 7);
  EXPECT_EQ(cla->weight, 2.5f);
  EXPECT_EQ(cla->role, "HEAD");
  EXPECT_EQ(cla->awakeSawHits, 7) << "Awake runs after the fields are copied";
  EXPECT_EQ(cla->root.get(), copy);
  EXPECT_EQ(cla->neighbour.get(), cb->GetComponent<Limb>());
  // The arena is not below the copied root, so there is no counterpart to map to and the handle
  // keeps its old target.
  EXPECT_EQ(cla->outside.get(), arena);
  ASSERT_EQ(cla->all.size(), 2u);
  EXPECT_EQ(cla->all[0].get(), cla);
  EXPECT_EQ(cla->all[1].get(), cb->GetComponent<Limb>());
  EXPECT_EQ(la->neighbour.get(), lb) << "the original is untouched";
}

TEST(InstantiateTest, UnderAParentKeepsLocalValues) {
  World w;
  GameObject* parent = w.CreateGameObject("parent");
  parent->transform()->SetPosition({10, 10});
  GameObject* templ = w.CreateAsset("bullet");
  templ->transform()->SetLocalPosition({1, 0});
  // The template's local position is read relative to the new parent: 10 + 1 = 11 in x, whereas
  // keeping the world position would leave 1.
  GameObject* copy = Instantiate(templ, parent->transform());
  EXPECT_FALSE(copy->isAsset());
  EXPECT_NEAR(copy->transform()->position().x, 11, 1e-5);
  // The copy exists by now, so null also shows that the copy does not answer to the template's
  // name.
  EXPECT_EQ(GameObject::Find("bullet"), nullptr) << "templates are never found";
}

}  // namespace

namespace {

// A component switched off in its template (a tween waiting to be played) is copied switched
// off and wakes only when enabled: copying the flag used to crash before the copy had an object.
TEST(InstantiateTest, CopiesADisabledComponentAsDisabled) {
  World w;
  GameObject* original = w.CreateGameObject("overlay");
  Limb* off = original->AddComponent<Limb>();
  off->hits = 3;
  // The original has already woken when it is switched off; the copy has to start from the stored
  // flag, not from the state a new component gets.
  off->SetEnabled(false);
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  Limb* copied = copy->GetComponent<Limb>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->enabled());
  EXPECT_EQ(copied->hits, 3);
  // Enabling the copy by hand must bring it fully to life, which shows that the copied flag left
  // it usable and attached to an active object.
  copied->SetEnabled(true);
  EXPECT_TRUE(copied->isActiveAndEnabled());
}

}  // namespace
