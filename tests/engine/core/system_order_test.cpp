// The engine's systems run their hooks in one stated order, not in the order something first
// asked for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

std::vector<std::string> g_began;

// A system with a fixed place in the order that logs its name at the start of a frame. Giving the
// order as a template argument lets one class stand for several places.
template <SystemOrder kOrder>
struct Probe : WorldSystem {
  explicit Probe(std::string n) : name(std::move(n)) {}
  SystemOrder order() const override { return kOrder; }
  void BeginFrame() override { g_began.push_back(name); }
  std::string name;
};

// Does not override order(), so it gets the base class's default place.
struct Unordered : WorldSystem {
  void BeginFrame() override { g_began.push_back("other"); }
};

TEST(SystemOrderTest, HooksRunInTheStatedOrderWhateverWasCreatedFirst) {
  g_began.clear();
  World w;
  // Added first yet expected last. The two Physics probes share a place and keep the order in
  // which they were added, even with "ui" added between them.
  w.AddSystem(std::make_unique<Unordered>());
  w.AddSystem(std::make_unique<Probe<SystemOrder::Scenes>>("scenes"));
  w.AddSystem(std::make_unique<Probe<SystemOrder::Physics>>("physics"));
  w.AddSystem(std::make_unique<Probe<SystemOrder::Ui>>("ui"));
  w.AddSystem(std::make_unique<Probe<SystemOrder::Physics>>("physics 2"));
  w.Frames(1);
  EXPECT_EQ(g_began, (std::vector<std::string>{"ui", "physics", "physics 2", "scenes", "other"}))
      << "same order keeps creation order; systems of no stated place come last";
}

}  // namespace
}  // namespace engine
