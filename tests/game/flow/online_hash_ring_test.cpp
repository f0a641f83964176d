// The hashes a lockstep game keeps to compare with the other side's: the newest eight by frame,
// whatever frames they are (a round's last frame and the checkpoint right after it).
#include <gtest/gtest.h>

#include "game/flow/online/online_session.h"

namespace {

using Ring = game::OnlineSession::HashRing;

TEST(OnlineHashRing, KeepsTheNewestHashesWhateverTheirFrames) {
  Ring ring;
  EXPECT_EQ(ring.Find(0), nullptr) << "nothing kept yet";
  // Checkpoints every 30 frames, the round's last frame (1288) and the checkpoint one frame on.
  const uint32_t frames[] = {1169, 1199, 1229, 1259, 1288, 1289};
  for (uint32_t f : frames) ring.Put(f, 1000 + f);
  for (uint32_t f : frames) {
    const uint64_t* h = ring.Find(f);
    ASSERT_NE(h, nullptr) << "frame " << f;
    EXPECT_EQ(*h, 1000 + f);
  }
  // The same frame again replaces its hash and takes no second slot.
  ring.Put(1289, 7);
  EXPECT_EQ(*ring.Find(1289), 7u);
  // Eight more: the oldest go first, the newest eight stay.
  for (uint32_t f = 1319; f < 1319 + 8 * 30; f += 30) ring.Put(f, f);
  EXPECT_EQ(ring.Find(1288), nullptr);
  EXPECT_EQ(ring.Find(1289), nullptr);
  for (uint32_t f = 1319; f < 1319 + 8 * 30; f += 30) EXPECT_NE(ring.Find(f), nullptr) << "frame " << f;
  ring.Clear();
  EXPECT_EQ(ring.Find(1319), nullptr);
}

}  // namespace
