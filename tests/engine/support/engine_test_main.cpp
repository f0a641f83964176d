// The engine tests' main: the engine's types and loaders, then the tests' own types.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/engine_registration.h"
#include "engine/support/test_components.h"

namespace engine_test {

namespace {
std::vector<Declaration>& Declarations() {
  static std::vector<Declaration> list;
  return list;
}
}  // namespace

bool AddTestComponent(Declaration declare) {
  Declarations().push_back(declare);
  return true;
}

void RegisterTestComponents(engine::ComponentRegistry& registry) {
  for (Declaration declare : Declarations()) declare(registry);
}

}  // namespace engine_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
  engine::RegisterEngine(registry);
  engine_test::RegisterTestComponents(registry);
  return RUN_ALL_TESTS();
}
