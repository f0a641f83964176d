// The app tests' main: the program's identity and the engine alone, so each test sees only the
// report fields, launch hooks and timeline fields it adds itself.
#include <gtest/gtest.h>

#include "app/program.h"
#include "engine/core/component_registry.h"
#include "engine/engine_registration.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::SetAppIdentity(app::ProgramIdentity());
  engine::RegisterEngine(engine::ComponentRegistry::Get());
  return RUN_ALL_TESTS();
}
