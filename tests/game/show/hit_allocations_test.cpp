// Once the battle camera's pools exist, a hit (sparks, ring, text, slow motion) and the frames
// it slows allocate nothing. Counted by replacing the global allocation functions of this
// test program; the count only runs inside the measured stretch.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../support/battle_fixture.h"
#include "engine/core/transform.h"
#include "engine/scene/resources.h"
#include "game/show/create_object_pooling.h"
#include "game/show/hit_effects.h"
#include "game/show/skill_text_manager.h"
#include "game/show/slow_motion_script.h"

// The replacements below pair malloc with free throughout; GCC's check cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements below pair malloc with free throughout; GCC's check cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The standard library's temporary buffers use the nothrow forms: they must pair with the free below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace game {
namespace {

using namespace engine;

class HitAllocationTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
    GameObject* pref = Resources::LoadPrefab("BattleCamera");
    ASSERT_NE(pref, nullptr);
    Instantiate(pref);
    Frames(2);
    ASSERT_TRUE(SlowMotionScript::Instance && HiAManScript::Instance && HitCircleManager::Instance &&
                SkillTextManager::Instance);
    SlowMotionScript::Instance->camstart = false;
    Time::SetTimeScale(1);
  }
  // What the limb code asks for on a damaging hit, then the slow frames that follow.
  void Hit(const std::string& words) {
    const Vector3 at{1, 2};
    HiAManScript::Instance->play(at);
    HitCircleManager::Instance->playHit(at);
    SkillTextManager::Instance->playEffect(at, words);
    SlowMotionScript::Instance->_SlowOnHit();
    Frames(20);
  }
  long Counted(const std::function<void()>& fn) {
    g_allocations = 0;
    g_counting = true;
    fn();
    g_counting = false;
    return g_allocations.load();
  }
};

TEST_F(HitAllocationTest, AHitAndItsSlowFramesAllocateNothingOnceThePoolsExist) {
  const std::string words[] = {"head PUNCH", "body KICK", "leg SWORD"};
  // The first round fills the engine's lists of shown things to their working size.
  for (const auto& w : words) Hit(w);
  RunFor(3);
  const long allocations = Counted([&] {
    for (const auto& w : words) Hit(w);
    RunFor(1);
  });
  EXPECT_EQ(allocations, 0);
  // The counter itself works: a copy made during the count is seen.
  EXPECT_GT(Counted([] { Instantiate(Resources::LoadPrefab("Effects/HitSpark")); }), 0);
}

// Words longer than a string's inline buffer (a long name tag and word) land in the label's
// reserved room: showing them, first time or not, allocates nothing either.
TEST_F(HitAllocationTest, LongHitWordsAllocateNothing) {
  // Two short texts at once wake the two labels the long words will use.
  Hit("head PUNCH");
  Hit("body KICK");
  RunFor(3);
  const std::string longWords[] = {"shoulder BOUNCE OFF THE WALL", "left forearm SPINNING KICK"};
  const long allocations = Counted([&] {
    for (const auto& w : longWords) SkillTextManager::Instance->playEffect({1, 2}, std::string_view(w));
    Frames(2);
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace game
