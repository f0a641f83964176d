// The panels that offer rewarded videos, with the desktop host answering for the SDK.
#include "game/flow/ad_panels.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"
#include "platform_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Builds booster slots under a panel that starts hidden, so a test can prepare counts, flags and
// the host's mode first; showing the panel is what makes the slots listen and ask for a video.
class AdPanelsTest : public testing::PlatformTest {
 protected:
  struct Slot {
    IsShowAD* panel;
    GameObject* watch;
    GameObject* normal;  // the first of the slot's normal objects
  };
  // A booster slot under `parent`: the watch button and its six normal objects.
  Slot MakeSlot(const std::string& name, engine::Transform* parent) {
    GameObject* go = world->CreateGameObject(name, parent);
    engine::World::ConstructionScope scope(*world);
    auto* slot = go->AddComponent<IsShowAD>();
    GameObject* watch = world->CreateGameObject("watch", go->transform());
    watch->AddComponent<engine::Button>();
    watch->SetActive(false);
    slot->isWatch = watch;
    // Pointers to the six handle fields, so that the loop fills the slot's own fields and not
    // copies of them.
    engine::Handle<GameObject>* normals[] = {&slot->g1, &slot->g2, &slot->g3, &slot->g4, &slot->g5, &slot->g6};
    for (auto* g : normals) *g = world->CreateGameObject("normal", go->transform());
    // Picks the object whose visibility stands for the slot's normal look: bg1 takes index 0 (g1),
    // bg2 index 2 (g3), and any other name index 4 (g5).
    const int first = name == "bg1" ? 0 : name == "bg2" ? 2 : 4;
    return {slot, watch, normals[first]->get()};
  }
};

TEST_F(AdPanelsTest, OneReadinessAnswerReachesAllThreeBoosterSlots) {
  GameObject* pause = Hidden("panelPause");
  Slot health = MakeSlot("bg1", pause->transform());
  Slot strength = MakeSlot("bg2", pause->transform());
  Slot kill = MakeSlot("bg3", pause->transform());
  // Stored before the panel is shown, so the slot already finds the count when it decides what to
  // offer.
  PlayerPrefs::SetInt(keys::BoosterKill, 1);  // owns one: never offered
  pause->SetActive(true);
  const auto& entries = EventManager::GetInstance().callbackList();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].ArgName, "dj_mfzs_ready_success");
  // The three slots share one entry under the same ad name, each adding its own callback, which is
  // why a single answer can serve them all.
  EXPECT_EQ(entries[0].CallBack.entries().size(), 3u);
  ADManager::Instance().AdCheckCallBack("dj_mfzs_ready_success");  // one answer
  EXPECT_TRUE(session().ui.isReady2);
  // The flag is set within the callback itself, but the buttons are checked only after a short run
  // of frames.
  RunFor(0.2f);
  EXPECT_TRUE(health.watch->activeSelf());
  EXPECT_FALSE(health.normal->activeSelf());
  EXPECT_TRUE(strength.watch->activeSelf());
  // The log line is matched with this exact spelling; 0 is the count of a strength booster that
  // was never stored.
  EXPECT_TRUE(log.Contains("STRENGH=0"));
  EXPECT_FALSE(kill.watch->activeSelf()) << "a slot that owns a booster never offers the video";
  EXPECT_TRUE(kill.normal->activeSelf());
  pause->SetActive(false);
  EXPECT_TRUE(EventManager::GetInstance().callbackList().empty()) << "hidden slots stop listening";
}

TEST_F(AdPanelsTest, SlotsOfferTheirVideoInAPausedBattle) {
  WithHost(AdHostMode::Ready);
  GameObject* pause = Hidden("panelPause");
  Slot kill = MakeSlot("bg3", pause->transform());
  // With the scale at 0 scaled time stands still, so a slot that waited on it would never get to
  // show its button.
  engine::Time::SetTimeScale(0);  // the pause panel freezes the battle
  pause->SetActive(true);
  RunFor(0.2f);
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(kill.watch->activeSelf());
}

TEST_F(AdPanelsTest, AnUnreadyAnswerOffersNothing) {
  WithHost(AdHostMode::Unready);
  GameObject* pause = Hidden("panelPause");
  Slot health = MakeSlot("bg1", pause->transform());
  // Starts from true so that the test fails if an unready answer merely leaves the flag as it was.
  session().ui.isReady2 = true;  // an old answer is replaced by the new one
  pause->SetActive(true);
  RunFor(0.3f);
  EXPECT_FALSE(session().ui.isReady2);
  EXPECT_FALSE(health.watch->activeSelf());
}

TEST_F(AdPanelsTest, VideoBoostersLeaveCountsAloneMarkTheSkillAndOweOneVideo) {
  int used = 0, hidden = 0, resumed = 0;
  // The links stand in for the level flow and only count. Each of the three handlers must call
  // each link once, hence 3 for every counter below.
  PanelLinks::useSkill = [&] { ++used; };
  PanelLinks::hideBoosters = [&] { ++hidden; };
  PanelLinks::unPause = [&] { ++resumed; };
  GameObject* pause = Hidden("panelPause");
  Slot health = MakeSlot("bg1", pause->transform());
  Slot strength = MakeSlot("bg2", pause->transform());
  Slot kill = MakeSlot("bg3", pause->transform());
  pause->SetActive(true);
  health.panel->OnClickWatch_Health();
  strength.panel->OnClickWatch_Strength();
  kill.panel->OnClickWatch_KillAll();
  EXPECT_EQ(used, 3);
  EXPECT_EQ(hidden, 3);
  EXPECT_EQ(resumed, 3);
  EXPECT_TRUE(session().battle.useHealth);
  EXPECT_TRUE(session().battle.boosterStengh);
  for (const char* key : {keys::BoosterHealth, keys::BoosterStrength, keys::BoosterKill})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key << " is not spent by a video booster";
  // A flag, not a count: three video boosters in one battle still owe a single video.
  EXPECT_TRUE(session().ui.isPlayAD);
  // The first call opens the ad and clears the flag, so the second has nothing to play and the log
  // holds one OpenAd line.
  IsShowAD::PlayOwedVideo();  // the battle's end
  IsShowAD::PlayOwedVideo();  // a second end handler finds nothing owed
  EXPECT_EQ(log.Count("ADManager:OpenAd->adName is dj_mfzs"), 1);
  EXPECT_FALSE(session().ui.isPlayAD);
}

TEST_F(AdPanelsTest, TheMissingLevelFlowIsNamedNotSkippedSilently) {
  GameObject* pause = Hidden("panelPause");
  Slot strength = MakeSlot("bg2", pause->transform());
  pause->SetActive(true);
  // No link is set in this test, and the click must report that as an error. A link left over from
  // another test would hide the message.
  strength.panel->OnClickWatch_Strength();
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Error, {"IsShowAD", "resume the battle"}));
}

TEST_F(AdPanelsTest, DoubleCoinsHasOneAttemptPerBattleWhateverTheOutcome) {
  for (AdHostMode mode : {AdHostMode::Fail, AdHostMode::Ready}) {
    SCOPED_TRACE(mode == AdHostMode::Fail ? "fail" : "ready");
    // Lives for one pass only and is captured by reference, so the link has to be set anew in each
    // pass.
    int doubled = 0;
    PanelLinks::doubleCoin = [&] { ++doubled; };
    WithHost(mode);
    GameObject* panel = Hidden("panelEnd");
    GameObject* button = world->CreateGameObject("btnDouble", panel->transform());
    button->AddComponent<engine::Button>();
    button->AddComponent<OpenAD>();
    panel->SetActive(true);
    EXPECT_TRUE(Click("panelEnd/btnDouble"));
    Frames(2);
    // The second click comes after the host has answered, so neither a failure nor a success may
    // give the button back.
    EXPECT_FALSE(Click("panelEnd/btnDouble")) << "the button is spent";
    Frames(2);
    EXPECT_EQ(doubled, mode == AdHostMode::Ready ? 1 : 0);
    EXPECT_EQ(log.Count("看double视频失败"), mode == AdHostMode::Fail ? 1 : 0);
    EXPECT_EQ(log.Count("ADManager:OpenAd->adName is double_mfzs"), 1);
    // Called by hand between the passes. The SetUp that follows also leaves the fixture ready for
    // the TearDown that the test framework runs at the end. The log is cleared because the counts
    // above are per pass: an OpenAd line kept from the first pass would make 2.
    TearDown();  // the next outcome starts from a fresh process
    SetUp();
    log.Clear();
  }
}

TEST_F(AdPanelsTest, TheEndPanelProbeSetsBothFlagsAndTheReviveOfferRevivesOnSuccessOnly) {
  int revived = 0;
  PanelLinks::revive = [&] { ++revived; };
  WithHost(AdHostMode::Ready);
  GameObject* end = Hidden("panelEnd");
  end->AddComponent<IsReadyDouble>();
  end->SetActive(true);
  // One ready answer must set both flags, the one for double coins and the one for the revive
  // offer.
  Frames(2);
  EXPECT_TRUE(session().ui.isReadyDouble);
  EXPECT_TRUE(session().ui.isResur);
  GameObject* revive = Hidden("panelRevive");
  auto* control = revive->AddComponent<Control>();
  revive->SetActive(true);
  control->OnWatchResur();
  Frames(2);
  EXPECT_EQ(revived, 1);
  EXPECT_TRUE(log.Contains("观看视频成功，复活"));
  // A failure sent by hand while the panel is still open: it is logged, and the count stays at the
  // 1 earned by the video before it.
  ADManager::Instance().VideoCallBack("level_fail_mfzs_video_fail");
  EXPECT_TRUE(log.Contains("看复活视频失败"));
  EXPECT_EQ(revived, 1);
  // Going back hides the panel and with it ends the listening, so the late success below must not
  // raise the count to 2.
  control->OnBack();
  EXPECT_FALSE(revive->activeSelf());
  ADManager::Instance().VideoCallBack("level_fail_mfzs_video_success");
  EXPECT_EQ(revived, 1) << "a hidden revive panel grants nothing";
}

TEST_F(AdPanelsTest, TheShopKillVideoPaysOnlyWhileItsItemIsShown) {
  WithHost(AdHostMode::Ready);
  GameObject* item = Hidden("itemKill");
  auto* shop = item->AddComponent<BoosterAD>();
  shop->p = world->CreateGameObject("offer", item->transform());
  shop->p2 = world->CreateGameObject("normal", item->transform());
  shop->t = world->CreateGameObject("count", item->transform())->AddComponent<engine::Text>();
  // Sent before the item is first shown; the missing key proves that nothing was paid, not even a
  // stored 0.
  ADManager::Instance().VideoCallBack("dj_mfzs_video_success");
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::BoosterKill)) << "nobody listens while the item is hidden";
  item->SetActive(true);
  EXPECT_EQ(shop->t->text, "X 0");
  RunFor(0.2f);
  EXPECT_TRUE(shop->p->activeSelf());
  EXPECT_FALSE(shop->p2->activeSelf());
  // The whole path of a purchase: the click opens the video, the host reports success, and the
  // stored count and the shown text both go from 0 to 1.
  shop->OnClickAD();
  Frames(2);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterKill), 1);
  EXPECT_EQ(shop->t->text, "X 1");
  // A count at the largest int from the file stays there (it wrapped to a negative count).
  PlayerPrefs::SetInt(keys::BoosterKill, std::numeric_limits<int>::max());
  ADManager::Instance().VideoCallBack("dj_mfzs_video_success");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterKill), std::numeric_limits<int>::max());
}

TEST_F(AdPanelsTest, HideFollowsTheWinAndLosePanels) {
  GameObject* end = world->CreateGameObject("end");
  auto* hide = end->AddComponent<Hide>();
  hide->win = Hidden("win");
  hide->fail = Hidden("fail");
  hide->next = world->CreateGameObject("next");
  // The panels are looked at as frames run, so every change of theirs needs a frame before its
  // effect on the next button can be checked.
  Frames(1);
  EXPECT_TRUE(hide->next->activeSelf()) << "neither panel shown: unchanged";
  hide->fail->SetActive(true);
  Frames(1);
  EXPECT_FALSE(hide->next->activeSelf());
  // The losing panel goes off before the winning one comes on, so just one is shown at a time; the
  // button hidden by the loss must come back.
  hide->fail->SetActive(false);
  hide->win->SetActive(true);
  Frames(1);
  EXPECT_TRUE(hide->next->activeSelf());
}

TEST_F(AdPanelsTest, ASecondFacadeDestroysItselfAndTheFirstStaysRegistered) {
  auto* first = world->CreateGameObject("ADManager")->AddComponent<ADManager>();
  GameObject* second = world->CreateGameObject("ADManager");
  second->AddComponent<ADManager>();
  // The second object needs a frame to be gone before the lookups below.
  Frames(1);
  EXPECT_EQ(&ADManager::Instance(), first);
  // Both objects carry the same name, so a lookup by name could find the wrong one if the second
  // had survived.
  EXPECT_EQ(engine::GameObject::Find("ADManager"), first->gameObject());
  // Counts whole objects: removing only the second component would leave an empty object behind
  // and make this 2.
  EXPECT_EQ(world->RootObjects().size(), 1u);
}

}  // namespace
}  // namespace game
