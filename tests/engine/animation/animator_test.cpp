// Animator: clips sampled over time on the object and on children by path, Play by name,
// Rebind back to the start, real-time clips while the game is frozen, loops.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Plays small hand-made clips on game objects, steps the world, and compares scale, alpha and
// position with values worked out from the keys. Clip and Track build the data, and the fixture's
// Make puts it on an object with a sprite and a child "Label", whose text and position can be
// animated by path. The animator moves only when the world runs, while Play and Rebind show a
// first frame at once. The time scale is shared by all tests, so the fixture sets it back to 1
// before each one.
std::shared_ptr<AnimationClip> Clip(const std::string& name, std::vector<AnimationTrack> tracks, bool loop = false) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->tracks = std::move(tracks);
  c->loop = loop;
  return c;
}

// An empty path means the animator's own object; otherwise it names a child, as "Label" does. Each
// key is a time in seconds followed by its value, and Alpha uses only the x part.
AnimationTrack Track(AnimatedProperty p, std::vector<AnimationKey> keys, std::string path = "") {
  return {std::move(path), p, std::move(keys)};
}

// A label like the floating hit texts: pops up in scale while fading in.
std::shared_ptr<AnimationClip> PopClip() {
  // The middle scale key overshoots: the scale is 0 at the start, 2 at 0.5 s and 1 at the end. The
  // label's alpha runs straight from 0 to 1, so it is 0.5 at the same half second.
  return Clip("pop", {Track(AnimatedProperty::Scale, {{0, {0, 0, 1}}, {0.5f, {2, 2, 1}}, {1, {1, 1, 1}}}),
                      Track(AnimatedProperty::Alpha, {{0, {0, 0}}, {1, {1, 0}}}, "Label")});
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::SetTimeScale(1); }
  Animator* Make(std::vector<std::shared_ptr<AnimationClip>> clips) {
    root = world.CreateGameObject("effect");
    sprite = root->AddComponent<SpriteRenderer>();
    GameObject* label = world.CreateGameObject("Label", root->transform());
    // A position other than zero, so that a test can tell a restored value from a default one.
    label->AddComponent<RectTransform>()->anchoredPosition = {7, 8};
    text = label->AddComponent<Text>();
    // While the scope is open the new Animator does not wake, so its clips are in place when it
    // does. It wakes as the scope closes on return, and the first clip is then already playing for
    // the caller.
    World::ConstructionScope scope(world);
    auto* a = root->AddComponent<Animator>();
    a->clips = std::move(clips);
    return a;
  }
  World world;
  GameObject* root = nullptr;
  SpriteRenderer* sprite = nullptr;
  Text* text = nullptr;
};

TEST(AnimationTrackSample, StepsLinearlyBetweenKeysAndHoldsTheEnds) {
  // Two keys share the time 1.5, which makes a jump. Just before it the value heads for 3, so 1.25
  // gives 1 + 0.75 * 2 = 2.5; after it the value starts from 5, so 1.75 gives 4.5, halfway to 4.
  const AnimationTrack t =
      Track(AnimatedProperty::Alpha, {{0.5f, {1, 0}}, {1.5f, {3, 0}}, {1.5f, {5, 0}}, {2, {4, 0}}});
  const std::pair<float, float> cases[] = {{-1, 1}, {0.5f, 1}, {1, 2}, {1.25f, 2.5f}, {1.75f, 4.5f}, {2, 4}, {9, 4}};
  for (auto [time, value] : cases) EXPECT_FLOAT_EQ(t.Sample(time).x, value) << time;
  // A track without keys samples as zero.
  EXPECT_EQ(Track(AnimatedProperty::Alpha, {}).Sample(1).x, 0);
}

TEST_F(AnimatorTest, TheFirstClipPlaysWhenShownOnTheObjectAndOnChildrenByPath) {
  Animator* a = Make({PopClip()});
  EXPECT_TRUE(a->isPlaying());
  // No frame has run yet: waking alone must show the first key, or the object would be seen at
  // full size for a moment.
  EXPECT_EQ(root->transform()->localScale(), (Vector3{0, 0, 1}));
  world.RunFor(0.5f);
  EXPECT_NEAR(root->transform()->localScale().x, 2, 1e-4f);
  EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(sprite->color.a, 1);  // the alpha track is on the child only
  // Now 1.1 s in all, past the 1 s clip. It stops, and the values of the last keys stay on the
  // objects.
  world.RunFor(0.6f);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(root->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_FLOAT_EQ(text->color.a, 1);
}

TEST_F(AnimatorTest, RebindPutsValuesBackAndRewindsToTheFirstFrame) {
  Animator* a =
      Make({PopClip(), Clip("slide", {Track(AnimatedProperty::Position, {{0, {0, 0}}, {1, {10, 20}}}, "Label")})});
  text->color.a = 1;
  world.RunFor(0.5f);
  // The new clip starts at its own time 0, so half a second later x is halfway from 0 to 10.
  a->Play("slide");
  world.RunFor(0.5f);
  EXPECT_NEAR(text->rectTransform()->anchoredPosition.x, 5, 1e-4f);
  // Rebind undoes "slide" too, although the clip it goes back to, "pop", has no position track.
  a->Rebind();
  EXPECT_EQ(a->currentClip()->name, "pop");
  EXPECT_EQ(a->time(), 0);
  EXPECT_EQ(text->rectTransform()->anchoredPosition, (Vector2{7, 8}));  // as before any play
  EXPECT_EQ(root->transform()->localScale(), (Vector3{0, 0, 1}));       // the first frame of "pop"
  EXPECT_TRUE(a->isPlaying());
  // Hidden, reset, shown: the clip starts from its beginning again.
  world.RunFor(0.5f);
  root->SetActive(false);
  // On a hidden object Rebind resets without playing; showing the object then starts the clip from
  // time 0.
  a->Rebind();
  EXPECT_FALSE(a->isPlaying());
  root->SetActive(true);
  EXPECT_EQ(a->time(), 0);
  EXPECT_EQ(root->transform()->localScale(), (Vector3{0, 0, 1}));
}

TEST_F(AnimatorTest, PlayByNameSwitchesAndAnUnknownNameOnlyWarns) {
  Animator* a = Make({PopClip(), Clip("shrink", {Track(AnimatedProperty::Scale, {{0, {1, 1, 1}}, {1, {0, 0, 1}}})})});
  world.RunFor(0.25f);
  a->Play("shrink");
  EXPECT_EQ(root->transform()->localScale(), (Vector3{1, 1, 1}));
  Debug::Capture log;
  // The warning names the component, the object and the missing clip, and the current clip is
  // kept.
  a->Play("nope");
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"Animator", "effect", "nope"}));
  EXPECT_EQ(a->currentClip()->name, "shrink");
}

TEST_F(AnimatorTest, RealTimeClipsRunWhileTheGameIsFrozenAndLoopsWrap) {
  Animator* a = Make({Clip("pulse", {Track(AnimatedProperty::Scale, {{0, {1, 1, 1}}, {1, {3, 3, 1}}})}, true)});
  Time::SetTimeScale(0);
  world.RunFor(0.5f);
  EXPECT_EQ(root->transform()->localScale().x, 1);
  // Unscaled time ignores the time scale of 0. After 1.5 s the 1 s loop has wrapped to 0.5 s,
  // where the scale is 1 + 0.5 * 2 = 2.
  a->unscaledTime = true;
  world.RunFor(1.5f);
  EXPECT_NEAR(a->time(), 0.5f, 1e-3f);
  EXPECT_NEAR(root->transform()->localScale().x, 2, 1e-2f);
  EXPECT_TRUE(a->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, TracksOnMissingChildrenAreSkippedWithAWarning) {
  // The capture must exist before Make, because the warning is logged while the animator wakes in
  // there.
  Debug::Capture log;
  Animator* a = Make({Clip("lost", {Track(AnimatedProperty::Alpha, {{0, {0, 0}}}, "Nobody/Here")})});
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"Nobody/Here"}));
  world.RunFor(0.2f);
  EXPECT_EQ(a->currentClip()->name, "lost");
}

}  // namespace

namespace {

TEST(AnimatorLate, ClipsGivenAfterWakingAreStillPutBackByRebind) {
  World world;
  GameObject* go = world.CreateGameObject("late");
  auto* a = go->AddComponent<Animator>();  // wakes at once, with no clips
  go->transform()->SetLocalScale({3, 3, 1});
  a->clips.push_back(Clip("grow", {Track(AnimatedProperty::Scale, {{0, {1, 1, 1}}, {1, {2, 2, 1}}})}));
  a->Play("grow");
  world.RunFor(0.5f);
  a->Rebind();
  // Stops the clip so that the next frame cannot move the scale on from the first key.
  a->Stop();
  world.Frame(1.f / 60);
  EXPECT_EQ(go->transform()->localScale(), (Vector3{1, 1, 1}));  // the first frame of "grow"
  // With no clip left there is no first frame to show, so this Rebind reveals the value remembered
  // from before Play.
  a->clips.clear();
  a->Rebind();
  EXPECT_EQ(go->transform()->localScale(), (Vector3{3, 3, 1}));  // as it was before any play
}

}  // namespace
