// Floating texts: pools made at start, slots taken first-free and staggered 0.5 down (lifted clear
// of any text or health bar they would cover, and off a bar a fighter carries into them), a text
// hides after 1 s of game time (longer in slow motion, never while frozen) and comes back
// with its animation from the start; the countdown label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects_fixture.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/show/countdown_ready_effect.h"
#include "game/show/fighter_health_bars.h"
#include "game/show/skill_text_manager.h"
#include "game/show/text_coin_manager.h"
#include "game/show/text_pool.h"

namespace game {
namespace {

using namespace engine;

// Fixture for the pooled texts. A test makes a manager, runs a frame so that its pool exists, asks
// for texts through playEffect and reads the copies back from Gos, whose index is the slot number.
// Positions are those of the copy's object; the box that must stay clear is centred
// text_pool::kRise above it.
class FloatingTextTest : public testing::EffectsTest {
 protected:
  // pref and maxNum are set while the construction scope is open, and the pool is made from them
  // in the first frame. A caller must therefore run Frames(1) before it plays a text or indexes
  // Gos. A second call in the same test makes a second manager with a pool of its own.
  SkillTextManager* Skill(int size) {
    GameObject* go = world->CreateGameObject("HitTexts");
    World::ConstructionScope scope(*world);
    auto* m = go->AddComponent<SkillTextManager>();
    m->pref = TextTemplate();
    m->maxNum = size;
    return m;
  }
  // A fighter at `at` with a health bar over it (the bars made here too); its kinematic body.
  Rigidbody2D* BarredFighter(Vector2 at) {
    // Call this once per test: it also makes the one FighterHealthBars, and tests read that one's
    // Boxes()[0]. The body is kinematic, so the fighter stays where it is put until the test calls
    // SetPosition on it.
    GameObject* root = world->CreateGameObject("Enemy");
    World::ConstructionScope scope(*world);
    root->AddComponent<SetupScript>()->nameLayer_body = "Enemy";
    auto* movement = root->AddComponent<MovementScript>();
    GameObject* b = world->CreateGameObject("Body", root->transform());
    b->transform()->SetPosition(at);
    auto* body = b->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    movement->rigi2d = body;
    auto* h = root->AddComponent<HealthScript>();
    h->health = 10;
    h->movement = movement;
    world->CreateGameObject("HealthBars")->AddComponent<FighterHealthBars>();
    return body;
  }
  // The copy must have the template's Pop/Label child, as the result of Find is used unchecked.
  static Text* Label(GameObject* copy) {
    return copy->transform()->Find("Pop/Label")->gameObject()->GetComponent<Text>();
  }
};

TEST_F(FloatingTextTest, ThePoolIsMadeWhenTheSceneStarts) {
  SkillTextManager* m = Skill(3);
  // Nothing is built on AddComponent; the copies and the Instance pointer appear with the first
  // frame.
  EXPECT_TRUE(m->Gos.empty());
  Frames(1);
  EXPECT_EQ(SkillTextManager::Instance.get(), m);
  ASSERT_EQ(m->Gos.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m->Gos[static_cast<size_t>(i)]->name, "HitText" + std::to_string(i));
    EXPECT_FALSE(m->Gos[static_cast<size_t>(i)]->activeSelf());
  }
}

TEST_F(FloatingTextTest, ThreeHitsAtOnePointStackClearOfEachOtherAndAFourthIsDropped) {
  SkillTextManager* m = Skill(3);
  Frames(1);
  // Four words for three slots: the last call finds no free slot and must leave the three shown
  // words as they are.
  const char* words[] = {"head PUNCH", "body KICK", "leg SWORD", "arm AXE"};
  for (const char* w : words) m->playEffect({2, 5, 7}, w);
  // The distance between stacked texts, measured from object to object: one box height and the
  // gap.
  const float line = text_pool::kLineHeight + text_pool::kStackGap;
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = m->Gos[static_cast<size_t>(i)];
    EXPECT_TRUE(copy->activeSelf());
    // Slot 0 where asked; each later one a full line above the one before (the 0.5 stagger
    // alone would leave it inside it).
    const Vector3 p = copy->transform()->position();
    // Only y gives way when texts collide; x stays as asked.
    EXPECT_EQ(p.x, 2);
    // Slot 1 would stand at 5 - 0.5 = 4.5, inside the text at 5, so it goes up to 5 + line. Slot 2
    // would start at 4 and ends above both, at 5 + 2 * line.
    EXPECT_NEAR(p.y, 5 + line * static_cast<float>(i), 1e-5f) << "slot " << i;
    // The 7 asked for as z is dropped: texts are shown at z 0.
    EXPECT_EQ(p.z, 0) << "slot " << i;
    EXPECT_EQ(Label(copy)->text, words[i]);
  }
  // The outline copy carries the same words.
  EXPECT_EQ(m->Gos[0]->transform()->Find("Pop/Outline")->gameObject()->GetComponent<Text>()->text, "head PUNCH");
}

TEST_F(FloatingTextTest, TextsApartKeepTheStaggerAndALiftedTextClearsEveryOther) {
  // The index in `shown` doubles as the slot number. That holds because each case gets a fresh
  // pool of four and no frame runs between its texts, so none has hidden and freed a slot.
  struct Case {
    const char* name;
    std::vector<std::pair<Vector3, const char*>> shown;
  } cases[] = {
      {"far apart: the plain stagger", {{{-20, 0}, "head PUNCH"}, {{20, 0}, "leg KICK"}}},
      {"side by side, overlapping", {{{0, 0}, "head PUNCH"}, {{3, 0.4f}, "leg KICK"}, {{-3, 1.2f}, "arm SPIKES"}}},
      {"a short word beside a long one", {{{0, 0}, "head BUTT"}, {{4.5f, 0}, "KO"}, {{4.5f, 0}, "KO"}}},
  };
  for (const auto& c : cases) {
    SkillTextManager* m = Skill(4);
    Frames(1);
    for (const auto& [at, words] : c.shown) m->playEffect(at, words);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      const Vector3 p = m->Gos[i]->transform()->position();
      // A text may be lifted but may not sink below its staggered place. For the third text of the
      // second case that is 1.2 - 2 * 0.5 = 0.2.
      EXPECT_GE(p.y, c.shown[i].first.y - text_pool::kSlotStagger * static_cast<float>(i)) << c.name << ": never lower";
      for (size_t j = 0; j < i; ++j) {
        const Vector3 q = m->Gos[j]->transform()->position();
        // Widths come from the words, so a short word needs less room beside a long one. Both
        // boxes sit kRise above their objects, so the rise cancels out and the plain positions can
        // be compared.
        const float halfWidths = text_pool::HalfWidth(c.shown[i].second) + text_pool::HalfWidth(c.shown[j].second);
        // One free axis is enough. Sideways the boxes need kSideGap between them as well;
        // vertically a full line height will do.
        const bool apart =
            std::fabs(p.x - q.x) >= halfWidths + text_pool::kSideGap || std::fabs(p.y - q.y) >= text_pool::kLineHeight;
        EXPECT_TRUE(apart) << c.name << ": text " << i << " covers text " << j;
      }
    }
    // Only this case has a known exact place: nothing is near, so the second text keeps just its
    // slot's stagger, 0 - 0.5.
    if (std::string(c.name).starts_with("far apart")) {
      EXPECT_EQ(m->Gos[1]->transform()->position(), Vector3(20, -text_pool::kSlotStagger, 0)) << c.name;
    }
    // The next round makes its own manager and pool, so this one is switched off and the shared
    // Instance emptied first; otherwise words of one case could push those of the next.
    m->gameObject()->SetActive(false);
    SkillTextManager::Instance = nullptr;
  }
}

TEST_F(FloatingTextTest, ACoinTextClearsTheHitWordsItWouldCover) {
  SkillTextManager* hits = Skill(2);
  GameObject* go = world->CreateGameObject("CoinTexts");
  // Declared outside the block because the construction scope has to close before the frame that
  // makes both pools.
  TextCoinManager* coins;
  {
    World::ConstructionScope scope(*world);
    coins = go->AddComponent<TextCoinManager>();
    coins->pref = TextTemplate("CoinText");
    coins->maxNum = 1;
  }
  Frames(1);
  hits->playEffect({0, 0}, "HEAD BOUNCE");
  coins->playEffect({1, 0.5f}, "10");
  // The height counts from the hit words at y 0, not from the 0.5 asked for: the two managers keep
  // clear of each other's texts, though each has its own slots.
  EXPECT_NEAR(coins->Gos[0]->transform()->position().y, text_pool::kLineHeight + text_pool::kStackGap, 1e-5f)
      << "above the words, not inside them";
}

// Whether a shown text's box (centred kRise above its object) stays off a bar's box.
bool ClearOf(GameObject* copy, std::string_view words, const text_pool::Box& bar) {
  const Vector3 p = copy->transform()->position();
  const float halfWidth = text_pool::HalfWidth(words);
  // Boxes that just touch count as clear, and so does being apart on one axis alone. The bar's y
  // is already its centre, while the text's centre needs kRise added.
  return std::fabs(p.x - bar.x) >= halfWidth + bar.halfWidth ||
         std::fabs(p.y + text_pool::kRise - bar.y) >= text_pool::kLineHeight / 2 + bar.halfHeight;
}

TEST_F(FloatingTextTest, WordsKeepClearOfTheHealthBarsAlsoWhenAFighterCarriesOneIntoThem) {
  // A fighter whose bar stands 3.4 over its body.
  Rigidbody2D* body = BarredFighter({0, -8});
  SkillTextManager* m = Skill(3);
  Frames(2);
  ASSERT_EQ(FighterHealthBars::Instance->Boxes().size(), 1u);
  // A copy, so it still holds the bar's first place after the fighter has jumped and can be
  // compared with the new one.
  const text_pool::Box bar = FighterHealthBars::Instance->Boxes()[0];
  ASSERT_NEAR(bar.y, -8 + FighterHealthBars::kAbove, 1e-5f);

  // `at` is where the text's object is asked to be, so the rows subtract kRise to place the text's
  // box relative to the bar: the first row puts box and bar on the same centre. `lifted` tells
  // whether the word must end higher than asked.
  struct Case {
    const char* name;
    Vector3 at;
    bool lifted;
  } cases[] = {
      {"on the bar", {0, bar.y - text_pool::kRise}, true},
      {"its edge over the bar's end", {bar.halfWidth + 2, bar.y - 0.5f - text_pool::kRise}, true},
      {"well below it", {0, bar.y - 4}, false},
      {"beside it", {bar.halfWidth + 4, bar.y - text_pool::kRise}, false},
  };
  for (const auto& c : cases) {
    // A new pool each time, so that the word takes slot 0 and has no stagger mixed into its
    // height.
    m = Skill(3);
    Frames(1);
    m->playEffect(c.at, "head PUNCH");
    GameObject* word = m->Gos[0];
    EXPECT_TRUE(ClearOf(word, "head PUNCH", bar)) << c.name;
    // Checks both directions: a word in the bar's way must rise, and one already clear must not be
    // raised without need.
    EXPECT_EQ(word->transform()->position().y > c.at.y, c.lifted) << c.name;
    m->gameObject()->SetActive(false);
  }

  // Two words stacked above the fighter's head; it jumps up into them: both leave its bar's way and
  // each other's.
  m = Skill(3);
  Frames(1);
  // Both are asked for 1 above the bar's centre; the second lies over the first, so they form a
  // stack before the fighter moves.
  m->playEffect({0, bar.y + 1}, "HEAD BOUNCE");
  m->playEffect({0.5f, bar.y + 1}, "leg KICK");
  body->SetPosition({0, -8 + 1.5f});
  // No text is played after the jump: the frames themselves have to move the words already on
  // screen. The bar follows the body up by 1.5, from -4.6 to -3.1.
  Frames(2);
  const text_pool::Box moved = FighterHealthBars::Instance->Boxes()[0];
  ASSERT_GT(moved.y, bar.y);
  EXPECT_TRUE(ClearOf(m->Gos[0], "HEAD BOUNCE", moved));
  EXPECT_TRUE(ClearOf(m->Gos[1], "leg KICK", moved));
  const float gap = std::fabs(m->Gos[0]->transform()->position().y - m->Gos[1]->transform()->position().y);
  EXPECT_GE(gap, text_pool::kLineHeight) << "lifting off the bar put one word into the other";
}

TEST_F(FloatingTextTest, WordsStayInsideTheViewAndAStackThatWouldReachTheHudGrowsDownwards) {
  Screen::SetSize(1280, 720);
  GameObject* camObject = world->CreateGameObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform()->SetPosition({0, 0, -10});
  camObject->AddComponent<Camera>()->orthographicSize = 10;
  // Five slots: one for the word at the edge and four for the stack.
  SkillTextManager* m = Skill(5);
  Frames(1);
  // The view is 35.6 x 20 around the origin; the HUD band takes its top 15 %.
  const float top = 10 * 0.7f, side = 10 * 1280.f / 720.f;
  // Asked for with its centre only 1 inside the edge, so the word has to move right until its
  // whole half width fits.
  m->playEffect({-side + 1, -2}, "HEAD BOUNCE");  // at the left edge
  // The same place four times, in slots 1 to 4. The first stands at 4 - 0.5 = 3.5; stacking
  // upwards from there would soon meet the HUD's lower edge at 7, so later ones must go below.
  for (int i = 0; i < 4; ++i) m->playEffect({6, 4}, "leg KICK");
  const float half = text_pool::kLineHeight / 2;
  for (size_t i = 0; i < 5; ++i) {
    const Vector3 p = m->Gos[i]->transform()->position();
    const float halfWidth = text_pool::HalfWidth(i == 0 ? "HEAD BOUNCE" : "leg KICK");
    EXPECT_LE(p.y + text_pool::kRise + half, top + 1e-4f) << "text " << i << " reaches into the HUD";
    EXPECT_GE(p.x - halfWidth, -side) << "text " << i << " cut at the left edge";
    EXPECT_LE(p.x + halfWidth, side) << "text " << i << " cut at the right edge";
    // Starts at 1 because slot 0 is far off at the left edge and may share a height with a text of
    // the stack.
    for (size_t j = 1; j < i; ++j)
      EXPECT_GE(std::fabs(p.y - m->Gos[j]->transform()->position().y), text_pool::kLineHeight)
          << "text " << i << " covers text " << j;
  }
  const float first = 4 - text_pool::kSlotStagger;  // slot 1's stagger
  EXPECT_EQ(m->Gos[1]->transform()->position().y, first) << "the first of the stack where asked";
  EXPECT_LT(m->Gos[4]->transform()->position().y, first) << "the stack went on below";

  // The camera glides 3 lower and 4 to the right: the words it carried under the HUD or past
  // the left edge come back inside, still clear of each other.
  camObject->transform()->SetPosition({4, -3, -10});
  // A plain frame, with no new text, must bring the words back in. The limits have moved with the
  // camera: the HUD's edge from 7 to 4, the left edge from -17.8 to -13.8.
  Frames(1);
  const Vector3 edge = m->Gos[0]->transform()->position();
  EXPECT_GE(edge.x - text_pool::HalfWidth("HEAD BOUNCE"), -side + 4) << "the first text left cut at the left edge";
  for (size_t i = 1; i < 5; ++i) {
    const float y = m->Gos[i]->transform()->position().y;
    EXPECT_LE(y + text_pool::kRise + half, top - 3 + 1e-4f) << "text " << i << " left under the HUD";
    for (size_t j = 1; j < i; ++j)
      EXPECT_GE(std::fabs(y - m->Gos[j]->transform()->position().y), text_pool::kLineHeight)
          << "text " << i << " moved into text " << j;
  }
}

TEST_F(FloatingTextTest, ABarRisingIntoAWordUnderTheHudPushesItDownNotIntoTheHud) {
  Screen::SetSize(1280, 720);
  GameObject* camObject = world->CreateGameObject("Main Camera");
  camObject->tag = "MainCamera";
  // Looking 4 below the middle line, so that a fighter on the floor's side reaches the HUD band.
  camObject->transform()->SetPosition({0, -4, -10});
  camObject->AddComponent<Camera>()->orthographicSize = 10;
  Rigidbody2D* body = BarredFighter({0, -8});
  SkillTextManager* m = Skill(2);
  Frames(2);
  // The highest a word may stand: its box just under the HUD band (the top 15 % of the view).
  const float top = -4 + 10 * 0.7f, highest = top - text_pool::kRise - text_pool::kLineHeight / 2;
  // Asked for at the limit itself, so the word keeps its place and has no room left above it.
  m->playEffect({0, highest}, "HEAD KICK");
  GameObject* word = m->Gos[0];
  ASSERT_NEAR(word->transform()->position().y, highest, 1e-4f);
  // The fighter jumps: its bar comes up to the word's box, then stays there.
  body->SetPosition({0, highest + text_pool::kRise - FighterHealthBars::kAbove});
  // The bar stands over the body only below the middle line at y 0; above it the bar hangs under
  // the body. A body past 0 would take the bar away from the word and the test would prove
  // nothing.
  ASSERT_LT(highest + text_pool::kRise - FighterHealthBars::kAbove, 0) << "on the floor's side";
  // Several frames with the bar at rest: a word pushed down must not be lifted back into the HUD
  // or onto the bar by a later frame.
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    const Vector3 p = word->transform()->position();
    const text_pool::Box bar = FighterHealthBars::Instance->Boxes()[0];
    // The bar's centre has come to the word's own, and up is closed by the HUD, so down is the way
    // left.
    EXPECT_LE(p.y, highest + 1e-4f) << "frame " << frame << ": lifted into the HUD";
    EXPECT_TRUE(ClearOf(word, "HEAD KICK", bar)) << "frame " << frame << ": on the bar";
  }
}

TEST_F(FloatingTextTest, WordsKeepClearOfAScreenLabelShownOverTheFight) {
  Screen::SetSize(1280, 720);
  GameObject* camObject = world->CreateGameObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform()->SetPosition({0, 0, -10});
  camObject->AddComponent<Camera>()->orthographicSize = 10;
  // A label across the middle of the screen's left half, as the online overlay's "YOU".
  GameObject* canvas = world->CreateGameObject("Overlay");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* labelGo = world->CreateGameObject("Left", canvas->transform());
  auto* rt = labelGo->AddComponent<RectTransform>();
  rt->anchorMin = {0.1f, 0.45f};
  rt->anchorMax = {0.5f, 0.55f};
  // With no size added, the rect is just the part of the canvas between its anchors. Across a view
  // 35.6 wide, 0.1 to 0.5 gives -14.2 to 0; over its height of 20, 0.45 to 0.55 gives -1 to 1.
  rt->sizeDelta = {0, 0};
  auto* label = labelGo->AddComponent<Text>();
  text_pool::KeepOff(rt);
  SkillTextManager* m = Skill(2);
  Frames(1);
  // The label covers world x -14.2 .. 0, y -1 .. 1.
  label->text = "";
  // Asking for -kRise puts the centre of the word's box at y 0, in the middle of the label's area.
  m->playEffect({-7, -text_pool::kRise}, "HEAD KICK");
  EXPECT_NEAR(m->Gos[0]->transform()->position().y, -text_pool::kRise, 1e-4f) << "an empty label keeps nothing off";
  m->HideAll();
  // HideAll keeps its manager from showing anything more, so the second half needs a new one. The
  // label stays registered from the single KeepOff call; its text at the time of playing decides
  // whether it counts.
  m = Skill(2);
  Frames(1);
  label->text = "YOU";
  m->playEffect({-7, -text_pool::kRise}, "HEAD KICK");
  const float y = m->Gos[0]->transform()->position().y + text_pool::kRise;
  EXPECT_GE(y - text_pool::kLineHeight / 2, 1 - 1e-3f) << "the word's box over the label";
}

TEST_F(FloatingTextTest, HideAllClearsTheScreenForTheBannerAndKeepsItClear) {
  SkillTextManager* m = Skill(2);
  Frames(1);
  m->playEffect({0, 0}, "head PUNCH");
  m->playEffect({0, 0}, "leg KICK");
  // Hides what is shown and also shuts the manager for later calls, so a late hit can't write over
  // the banner.
  m->HideAll();
  for (auto& copy : m->Gos) EXPECT_FALSE(copy->activeSelf());
  m->playEffect({1, 2}, "arm AXE");
  for (auto& copy : m->Gos) EXPECT_FALSE(copy->activeSelf()) << "no more words once the banner is up";
}

TEST_F(FloatingTextTest, OnceAllHaveHiddenTheNextTextTakesSlotZeroAtTheHeightAsked) {
  SkillTextManager* m = Skill(3);
  Frames(1);
  m->playEffect({0, 3}, "a");
  m->playEffect({0, 3}, "b");
  // 0.9 s and then 0.2 s fall on either side of the one second a text lasts.
  RunFor(0.9f);
  EXPECT_TRUE(m->Gos[1]->activeSelf());
  RunFor(0.2f);
  for (auto& copy : m->Gos) EXPECT_FALSE(copy->activeSelf());
  m->playEffect({1, 3}, "c");
  EXPECT_TRUE(m->Gos[0]->activeSelf());
  // Slot 0 has no stagger, so y is the 3 asked for. Had the slots not been freed, the text would
  // have been dropped or placed lower.
  EXPECT_EQ(m->Gos[0]->transform()->position(), Vector3(1, 3, 0));
  EXPECT_FALSE(m->Gos[1]->activeSelf());
}

TEST_F(FloatingTextTest, ATextLastsOneSecondOfGameTimeAndFadesOverItsEnd) {
  SkillTextManager* m = Skill(1);
  Frames(1);
  m->playEffect({0, 0}, "head PUNCH");
  GameObject* copy = m->Gos[0];
  // The copy's age in game time through this test: 3 s at scale 0 add nothing, 10 s at 0.05 add
  // 0.5, then 0.4 brings it to 0.9, inside the fade that begins at 0.75, and 0.15 more to 1.05,
  // past its end.
  Time::SetTimeScale(0);
  RunFor(3);
  EXPECT_TRUE(copy->activeSelf()) << "frozen time never hides it";
  EXPECT_FLOAT_EQ(Label(copy)->color.a, 1);
  Time::SetTimeScale(0.05f);
  RunFor(10);  // half a game second
  EXPECT_TRUE(copy->activeSelf());
  Time::SetTimeScale(1);
  RunFor(0.4f);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_LT(Label(copy)->color.a, 1) << "fading over the last quarter second";
  RunFor(0.15f);
  EXPECT_FALSE(copy->activeSelf());
  // Shown again, at full strength.
  m->playEffect({0, 0}, "again");
  EXPECT_FLOAT_EQ(Label(copy)->color.a, 1);
}

TEST_F(FloatingTextTest, AReusedTextPlaysItsAnimationFromTheBeginning) {
  SkillTextManager* m = Skill(1);
  Frames(1);
  m->playEffect({0, 0}, "one");
  GameObject* copy = m->Gos[0];
  Transform* pop = copy->transform()->Find("Pop");
  Frames(1);
  EXPECT_LT(pop->localScale().x, 1) << "popping in";
  // Past the text's one second, so the copy has hidden and its slot is free again.
  RunFor(1.1f);
  ASSERT_FALSE(copy->activeSelf());
  // The rewind happens on hiding, so a reused copy doesn't flash at full size before its animation
  // runs.
  EXPECT_FLOAT_EQ(pop->localScale().x, 0.2f) << "rewound to the first frame, ready for the next use";
  m->playEffect({0, 0}, "two");
  Frames(1);
  EXPECT_LT(pop->localScale().x, 1) << "pops again from the start";
}

TEST_F(FloatingTextTest, CoinTextsShareTheShape) {
  GameObject* go = world->CreateGameObject("CoinTexts");
  TextCoinManager* coins;
  {
    World::ConstructionScope scope(*world);
    coins = go->AddComponent<TextCoinManager>();
    coins->pref = TextTemplate("CoinText");
    coins->maxNum = 2;
  }
  Frames(1);
  EXPECT_EQ(TextCoinManager::Instance.get(), coins);
  coins->playEffect({3, 1}, "30");
  coins->playEffect({3, 1}, "30");
  // One more than the pool holds: it is dropped, and the two shown texts stay as they are.
  coins->playEffect({3, 1}, "30");
  // Lifted clear of the first like a hit text.
  EXPECT_NEAR(coins->Gos[1]->transform()->position().y, 1 + text_pool::kLineHeight + text_pool::kStackGap, 1e-5f);
  EXPECT_EQ(Label(coins->Gos[0])->text, "30");
}

TEST_F(FloatingTextTest, ATemplateWithoutATitleEffectIsNamed) {
  GameObject* go = world->CreateGameObject("HitTexts");
  {
    World::ConstructionScope scope(*world);
    auto* m = go->AddComponent<SkillTextManager>();
    // An asset without the title component: the error must name both the manager's object and the
    // template, so the wrong prefab can be found.
    m->pref = world->CreateAsset("Plain");
    m->maxNum = 1;
  }
  Frames(1);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"HitTexts", "\"Plain\" has no TitleSkillEffect"}));
  SkillTextManager::Instance->playEffect({0, 0}, "x");  // shown without words, no crash
}

TEST_F(FloatingTextTest, TheCountdownLabelStartsHiddenAndReplaysOnEveryText) {
  GameObject* root = world->CreateGameObject("CountdownReady");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  GameObject* number = world->CreateGameObject("Number", root->transform());
  number->AddComponent<RectTransform>();
  auto* text = number->AddComponent<Text>();
  auto clip = std::make_shared<AnimationClip>();
  // The number shrinks from twice its size to normal in 0.2 s, so its scale tells how far the
  // animation has run.
  clip->tracks.push_back({"", AnimatedProperty::Scale, {{0, {2, 2, 1}}, {0.2f, {1, 1, 1}}}});
  auto* anim = number->AddComponent<Animator>();
  anim->clips = {clip};
  // Without this the animation would stand still, as the time scale is 0 while the countdown runs.
  anim->unscaledTime = true;
  auto* countdown = root->AddComponent<CountdownReadyEffect>();
  countdown->txtNumber = text;
  countdown->anim = anim;
  Frames(1);
  EXPECT_FALSE(number->activeSelf());
  Time::SetTimeScale(0);  // it counts while the battle is frozen
  countdown->setText("3");
  EXPECT_TRUE(number->activeSelf());
  EXPECT_EQ(text->text, "3");
  // Longer than the 0.2 s clip, so the scale rests at 1 before the next text.
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(number->transform()->localScale().x, 1);
  countdown->setText("GO!");
  Frames(1);
  // One frame after a restart the scale is still near 2; an animation left at its end would read
  // 1.
  EXPECT_GT(number->transform()->localScale().x, 1.5f) << "slams in again from the start";
  EXPECT_EQ(text->text, "GO!");
}

}  // namespace
}  // namespace game
