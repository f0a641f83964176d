// The daily reward, the free-coins video and the lucky-number gift.
#include <gtest/gtest.h>

#include "engine/time/local_date.h"
#include "game/flow/daily_manager.h"
#include "game/flow/video_coin_rewards.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"
#include "platform_fixture.h"

namespace game {
namespace {

using engine::Date;
using engine::GameObject;
using engine::PlayerPrefs;

// Exercises three ways of earning coins in small hand-built scenes and checks what each leaves in
// PlayerPrefs, in the session's cached wallet and on its widgets. The daily reward is tested by
// building a fresh world for each start of the home screen while the preferences stay, so
// successive calls act as successive days. The free-coins video goes through the ad host, so its
// reward is read only after some time has run. The lucky gift and its digits hold pointers to each
// other, and a test either plays a whole roll or calls the payout directly.
class DailyTest : public testing::PlatformTest {
 protected:
  // One start of the home screen on this date: a fresh scene with the daily panel.
  DailyManager* StartHome(Date today, bool firstRun = false) {
    // The old world goes first. With the assignment alone the new world would be built while the
    // old one and its components were still alive.
    world.reset();
    world = std::make_unique<engine::World>();
    // Set before the component exists, so whichever of its steps reads the date already gets this
    // one.
    engine::LocalDate::SetOverride(today);
    // Captured by value, because the stored function is called after this method has returned and
    // its parameter is gone.
    PanelLinks::firstRun = [firstRun] { return firstRun; };
    GameObject* home = world->CreateGameObject("Daily");
    // The fields and arrays are filled after AddComponent, so the scope holds back the component's
    // set-up until they are complete. It ends when the method returns.
    engine::World::ConstructionScope scope(*world);
    auto* daily = home->AddComponent<DailyManager>();
    daily->winDaily = world->CreateGameObject("winDaily", home->transform());
    // Index i stands for day i + 1: the first entry is "Day 1" with 100 coins, the last "Day 6"
    // with 600. The names double as the preference keys of the claimed marks.
    for (int i = 0; i < 6; ++i) {
      GameObject* b = world->CreateGameObject("day" + std::to_string(i + 1), daily->winDaily->transform());
      auto* button = b->AddComponent<ButtonGetCoin>();
      button->btn = b->AddComponent<engine::Button>();
      button->block = world->CreateGameObject("block", b->transform());
      button->txtMark = button->block->AddComponent<engine::Text>();
      daily->btnGetCoin.push_back(button);
      daily->nameDay.push_back("Day " + std::to_string(i + 1));
      daily->Coins.push_back(100 * (i + 1));
    }
    return daily;
  }
  // Adds the one frame in which the manager settles dayCount and the panel; StartHome alone
  // returns before that.
  DailyManager* Started(Date today, bool firstRun = false) {
    DailyManager* d = StartHome(today, firstRun);
    Frames(1);
    return d;
  }
  // Gives the index of the claimable button, or -1 when all are covered. The loop does not stop at
  // a match, so with two uncovered buttons the later one would be reported.
  static int Uncovered(DailyManager* d) {
    int found = -1;
    for (size_t i = 0; i < d->btnGetCoin.size(); ++i)
      if (!d->btnGetCoin[i]->block->activeSelf()) found = static_cast<int>(i);
    return found;
  }
  // Needs dayCount between 1 and 6, as it picks the button by dayCount - 1. The run of 1.6 s at
  // the end passes the 1.5 s after which the panel closes, so callers see it closed.
  void Claim(DailyManager* d) {
    const int saves = PlayerPrefs::saveCount();
    d->btnGetCoin[d->dayCount - 1]->onClickBtn();
    EXPECT_EQ(PlayerPrefs::saveCount(), saves + 1) << "the day claimed and its coins in one save";
    RunFor(1.6f);
  }
};

TEST_F(DailyTest, FirstRunSameDayAndTheClaim) {
  session().wallet.coin = 0;  // a stale cache: the claim pays on top of the stored balance
  PlayerPrefs::SetInt(keys::Coin, 100);
  DailyManager* d = Started({12, 3, 2027}, true);
  EXPECT_EQ(d->dayCount, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::DayLate), 12);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::MonthLate), 3);
  EXPECT_EQ(Uncovered(d), 0);
  EXPECT_TRUE(d->winDaily->activeSelf());
  EXPECT_FALSE(session().ui.isNewDay) << "the first run is not a new day";
  Claim(d);
  EXPECT_EQ(session().wallet.coin, 200);
  // Day 1 pays 100 onto the stored 100. Had the cached 0 been the base, both values would be 100.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 200);
  EXPECT_EQ(PlayerPrefs::GetInt("Day 1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Day 4"), 0);
  EXPECT_FALSE(d->winDaily->activeSelf()) << "closes 1.5 s after the claim";
  // The handler is called directly, so the closed panel cannot stop a second payment; the claimed
  // mark has to.
  d->btnGetCoin[0]->onClickBtn();
  EXPECT_EQ(session().wallet.coin, 200) << "a claimed day pays once";

  // The manager from the first start died with its world, so the pointer must be replaced here.
  // What is left of the claim is in the preferences.
  d = Started({12, 3, 2027});
  EXPECT_EQ(d->dayCount, 1);
  EXPECT_FALSE(d->winDaily->activeSelf()) << "same day, already claimed";
  // Opened by hand, today's claimed day is covered and ticked, not a button that does nothing.
  d->openDaily();
  EXPECT_EQ(Uncovered(d), -1);
  EXPECT_EQ(d->btnGetCoin[0]->txtMark->text, ButtonGetCoin::kClaimedMark);
  EXPECT_EQ(d->btnGetCoin[1]->txtMark->text, "") << "days to come are only covered";
}

// Each date gets a new manager, so the count reaches the next day through the preferences. It
// climbs from 1 to 6, and the seventh date gives 1 instead of 7.
TEST_F(DailyTest, DaySixWrapsToDayOneWhichIsClaimableAgain) {
  Started({1, 5, 2027}, true);
  for (int day = 2; day <= 6; ++day) {
    DailyManager* d = Started({day, 5, 2027});
    // A hard stop, because Claim uses this count as an index and a wrong one could reach outside
    // the button list.
    ASSERT_EQ(d->dayCount, day);
    EXPECT_TRUE(d->winDaily->activeSelf()) << day;
    Claim(d);
  }
  DailyManager* d = Started({7, 5, 2027});
  EXPECT_EQ(d->dayCount, 1);
  EXPECT_EQ(Uncovered(d), 0);
  EXPECT_TRUE(d->winDaily->activeSelf()) << "day 1's mark was reset by the later claims";
}

TEST_F(DailyTest, NewDayRulesByCase) {
  struct Case {
    Date last;
    bool yearStored;
    Date today;
    bool newDay;
    const char* why;
  };
  // One larger part of the date is enough: 15 beats 10 in the first row, April beats March
  // although 3 is below 20 in the second, and 2028 beats 2027 although day and month are both
  // smaller in the fourth. The fifth row has the same dates as the fourth but no stored year, so
  // nothing is larger and the day is not new.
  const Case cases[] = {
      {{10, 3, 2027}, true, {15, 4, 2027}, true, "the day of month alone"},
      {{20, 3, 2027}, true, {3, 4, 2027}, true, "a later month"},
      {{20, 3, 2027}, true, {20, 3, 2027}, false, "the same day"},
      {{20, 12, 2027}, true, {3, 1, 2028}, true, "a later year"},
      {{20, 12, 2027}, false, {3, 1, 2028}, false, "an older build's file has no year: the old rule holds"},
      {{20, 12, 2027}, true, {25, 1, 2028}, true, "a later year and a later day"},
  };
  for (const Case& c : cases) {
    // Every start stores the year, so without this the row that needs a missing year would find
    // the one left by the row before.
    PlayerPrefs::DeleteAll();
    // The flag lives in the session and outlasts the world; a true from an earlier row would spoil
    // the rows that expect false.
    session().ui.isNewDay = false;
    PlayerPrefs::SetInt(keys::DayLate, c.last.day);
    PlayerPrefs::SetInt(keys::MonthLate, c.last.month);
    // Three is far from the wrap after day 6, so a new day shows plainly as 4 and an old one as 3.
    PlayerPrefs::SetInt(keys::DayCount, 3);
    if (c.yearStored) PlayerPrefs::SetInt(keys::YearLate, c.last.year);
    DailyManager* d = Started(c.today);
    EXPECT_EQ(d->dayCount, c.newDay ? 4 : 3) << c.why;
    EXPECT_EQ(session().ui.isNewDay, c.newDay) << c.why;
    EXPECT_EQ(PlayerPrefs::GetInt(keys::YearLate), c.today.year) << c.why << ": every start stores the year";
  }
}

TEST_F(DailyTest, TheAllowanceComesBackOncePerNewDayNotOnEveryLaterStart) {
  Started({1, 6, 2027}, true);
  PlayerPrefs::SetInt(keys::WatchAdNum, 0);
  Started({2, 6, 2027});
  EXPECT_EQ(PlayerPrefs::GetInt(keys::WatchAdNum), 5);
  // Neither empty nor full, so a second refill to 5 would be noticed.
  PlayerPrefs::SetInt(keys::WatchAdNum, 3);
  Started({2, 6, 2027});  // back to the home screen later the same day, same run
  // The flag is still up from the previous start, so it cannot by itself be the reason to refill.
  EXPECT_TRUE(session().ui.isNewDay);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::WatchAdNum), 3);
}

TEST_F(DailyTest, ArraysOfDifferentLengthsAreNamedAndTheShortestIsUsed) {
  // The set-up inside StartHome sees three arrays of six. Removing one coin entry afterwards gives
  // the lengths 6, 6 and 5 that the message must name.
  DailyManager* d = StartHome({1, 6, 2027}, true);
  d->Coins.pop_back();
  d->Awake();  // the set-up again, with the damaged arrays
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Error, {"DailyManager", "6, 6 and 5 entries"}));
}

// ---- free-coins video ----

class FreeCoinsTest : public testing::PlatformTest {
 protected:
  // The panel is built inactive, so a test can finish the preferences and links before
  // SetActive(true) opens it. The Text goes onto the counter before NumW, which therefore never
  // exists without one.
  ADGetCoin* MakeHome() {
    GameObject* home = Hidden("FreeCoins");
    auto* panel = home->AddComponent<ADGetCoin>();
    panel->panel = Hidden("cover", home->transform());
    panel->TextCoin = world->CreateGameObject("coins", home->transform())->AddComponent<engine::Text>();
    GameObject* counter = world->CreateGameObject("left", home->transform());
    counter->AddComponent<engine::Text>();
    counter->AddComponent<NumW>();
    return panel;
  }
};

TEST_F(FreeCoinsTest, AWatchedVideoPays500SavedAtOnceAndSpendsTheAllowance) {
  WithHost(AdHostMode::Ready);
  PlayerPrefs::SetInt(keys::Coin, 100);
  // A single video is left, so one watch both pays and uses up the allowance.
  PlayerPrefs::SetInt(keys::WatchAdNum, 1);
  session().wallet.coin = 100;
  ADGetCoin* home = MakeHome();
  home->gameObject()->SetActive(true);
  home->OnWatchAD();
  // The allowance is spent inside the call, before the host has answered; the coins follow during
  // the next 0.1 s, 100 + 500 = 600.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::WatchAdNum), 0);
  EXPECT_EQ(NumW::instance->T->text, "0");
  RunFor(0.1f);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 600);
  EXPECT_EQ(session().wallet.coin, 600) << "the cache follows, so a later UpCoin keeps the reward";
  EXPECT_EQ(home->TextCoin->text, "600");
  EXPECT_TRUE(home->panel->activeSelf()) << "allowance used up";
  const int saves = PlayerPrefs::saveCount();
  home->OnWatchAD();
  RunFor(0.1f);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 600) << "no allowance left: no video";
  EXPECT_EQ(PlayerPrefs::saveCount(), saves);
  // Dropping the values in memory and opening the store again leaves only what was really written
  // out.
  PlayerPrefs::ResetInMemory();
  PlayerPrefs::Open(data.str());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 600) << "saved, not waiting for the next flush";
}

TEST_F(FreeCoinsTest, AFailedVideoCostsTheAllowanceAndAHiddenPanelHearsNothing) {
  WithHost(AdHostMode::Fail);
  auto* music = world->CreateGameObject("SoundDame")->AddComponent<engine::AudioSource>();
  PlayerPrefs::SetInt(keys::Coin, 100);
  PlayerPrefs::SetInt(keys::WatchAdNum, 5);
  ADGetCoin* home = MakeHome();
  home->gameObject()->SetActive(true);
  home->OnWatchAD();
  RunFor(0.1f);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::WatchAdNum), 4);
  // The source is expected back at 1, so this line is what shows that the volume went down to 0 in
  // between.
  EXPECT_TRUE(log.Contains("音量为：0"));
  EXPECT_EQ(music->volume, 1) << "restored after the video";
  home->gameObject()->SetActive(false);
  // Sends the success name straight to the facade without a request. A panel that still listened
  // while hidden would add 500 here.
  ADManager::Instance().VideoCallBack("home_mfzs_video_success");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100);
}

// ---- lucky-number gift ----

class LuckyGiftTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    GameObject* root = world->CreateGameObject("Gift");
    engine::World::ConstructionScope scope(*world);
    gift = root->AddComponent<WatchVideoGetCoin>();
    // Two payouts use up one arming, which the disarming test counts on.
    gift->videoTime = 2;
    gift->goPanel = world->CreateGameObject("goPanel", root->transform());
    gift->blockClick = world->CreateGameObject("block", root->transform());
    gift->effetQua = world->CreateGameObject("glow", root->transform());
    gift->buy = world->CreateGameObject("banner", root->transform())->AddComponent<engine::Text>();
    digits = gift->goPanel->AddComponent<PanelWatchVideo>();
    // The way back from the digits to the gift, which pays the number they end on.
    digits->wvds = gift;
    for (int i = 0; i < 3; ++i)
      digits->txtNumber.push_back(
          world->CreateGameObject("digit", gift->goPanel->transform())->AddComponent<engine::Text>());
  }
  WatchVideoGetCoin* gift = nullptr;
  PanelWatchVideo* digits = nullptr;
};

TEST_F(LuckyGiftTest, DigitsZeroFiveThreePay53) {
  session().wallet.coin = 0;
  PlayerPrefs::SetInt(keys::Coin, 10);
  Frames(1);
  // Jumps to the end of a roll: with the count already at kRolls, the next showTextNumber pays
  // instead of drawing. The digits are read as hundreds, tens and units, so 0, 5, 3 is 53, and 10
  // + 53 = 63. This comes after the first frame, so that starting up cannot overwrite it.
  digits->play = true;
  digits->count = PanelWatchVideo::kRolls;
  digits->number = {0, 5, 3};
  digits->showTextNumber();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 63);
  EXPECT_EQ(gift->buy->text, "+ 53");
  EXPECT_FALSE(digits->play);
}

TEST_F(LuckyGiftTest, ARollChangesTheDigits21TimesAndPaysTheLastDraw) {
  gift->choxemvideo();
  Frames(1);
  gift->OnCLickQua();
  gift->OnFinishVideo();
  EXPECT_TRUE(digits->play);
  // The limit turns a roll that does not end into a failed check instead of a hung test.
  for (int i = 0; i < 2000 && digits->play; ++i) Frames(1);
  EXPECT_EQ(digits->count, 21);
  const int prize = std::stoi(digits->s);
  EXPECT_EQ(prize, digits->number[0] * 100 + digits->number[1] * 10 + digits->number[2]);
  // Prizes below 11 and from 300 to 610 must not come up.
  EXPECT_TRUE((prize >= 11 && prize <= 299) || (prize >= 611 && prize <= 999)) << prize;
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), prize);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CountVideo), 1);
}

TEST_F(LuckyGiftTest, TheGiftDisarmsAfterVideoTimePayoutsUntilArmedAgain) {
  Frames(1);
  EXPECT_TRUE(gift->blockClick->activeSelf()) << "never armed";
  gift->choxemvideo();
  EXPECT_FALSE(gift->blockClick->activeSelf());
  // Counted after arming, so only the saves of the two payouts are compared.
  const int saves = PlayerPrefs::saveCount();
  gift->randomCoin(20);
  EXPECT_TRUE(gift->watchVideo);
  gift->randomCoin(30);
  EXPECT_EQ(PlayerPrefs::saveCount(), saves + 2) << "each roll's coins and count in one save";
  EXPECT_TRUE(gift->blockClick->activeSelf());
  EXPECT_FALSE(gift->effetQua->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::WatchVideo), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CountVideo), 2);
  gift->OnFinishVideo();
  EXPECT_FALSE(digits->play) << "a disarmed gift rolls nothing";
  gift->choxemvideo();
  // Arming again starts the count from 0, which gives the gift its full two payouts once more.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CountVideo), 0);
  EXPECT_TRUE(gift->effetQua->activeSelf());
}

TEST_F(LuckyGiftTest, ClickNumCountsDownItsOwnTextAndNamesText) {
  GameObject* go = world->CreateGameObject("num");
  auto* click = go->AddComponent<ClickNum>();
  auto* own = world->CreateGameObject("label", go->transform())->AddComponent<engine::Text>();
  click->pan = world->CreateGameObject("pan")->AddComponent<engine::Text>();
  own->text = "5";
  click->ClickEnable();
  EXPECT_EQ(click->pan->text, "4");
  EXPECT_FALSE(go->activeSelf());
  // The first click hid the object, so it must be shown again for the last check to prove that
  // unreadable text leaves it visible.
  go->SetActive(true);
  own->text = "five";
  click->ClickEnable();
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Error, {"ClickNum", "\"five\" is not a whole number"}));
  EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace game
