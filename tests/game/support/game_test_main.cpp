// This test binary's main: the whole game registered, as the game's own main() does.
#include <gtest/gtest.h>

#include "game/support/register_game.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  game_test::RegisterGame();
  return RUN_ALL_TESTS();
}
