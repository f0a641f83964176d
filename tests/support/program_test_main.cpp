// The main of the game's and the integration test binaries: the whole program registered, as
// the game's own main() does.
#include <gtest/gtest.h>

#include "app/program.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  app::RegisterProgram();
  return RUN_ALL_TESTS();
}
