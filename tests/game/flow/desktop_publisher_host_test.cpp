// The desktop host answers for the publisher SDK on a later frame, by mode.
#include "game/flow/desktop_publisher_host.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform_fixture.h"

namespace game {
namespace {

// Checks which result events come back for an ad request made through ADManager, in what order and
// on which frame, for each mode of the desktop host and for no SDK at all. Listen hooks a Recorder
// to every result name of a placement, and all of them write into one shared list that the tests
// compare as a whole. The host must be attached and the listeners added before a request, and
// frames must run before an answer can be heard.
struct Recorder {
  std::vector<std::string>* heard;
  std::string name;
  void On(void*) { heard->push_back(name); }
};

class DesktopHostTest : public testing::PlatformTest {
 protected:
  // Listens to every result name of a placement.
  void Listen(const std::string& placement) {
    for (const char* suffix : {"_ready_success", "_ready_fail", "_video_success", "_video_fail"}) {
      // Held by pointer, because the callback is bound to this very object, and a vector of plain
      // Recorders would move them as it grows.
      recorders.push_back(std::make_unique<Recorder>(Recorder{&heard, placement + suffix}));
      EventManager::GetInstance().AddEventListener(placement + suffix,
                                                   Event_CallBack::Of<&Recorder::On>(*recorders.back()));
    }
  }
  std::vector<std::string> heard;
  // Declared after heard and so destroyed before it, since each recorder points into that list.
  std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(DesktopHostTest, EachModeAnswersReadinessAndVideosOnALaterFrame) {
  struct Case {
    AdHostMode mode;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {AdHostMode::Ready, {"home_mfzs_ready_success", "home_mfzs_video_success"}},
      {AdHostMode::Unready, {"home_mfzs_ready_fail", "home_mfzs_video_fail"}},
      {AdHostMode::Fail, {"home_mfzs_ready_success", "home_mfzs_video_fail"}},
  };
  for (const Case& c : cases) {
    WithHost(c.mode);
    Listen("home_mfzs");
    // The plain placement is listened to as well, so an answer to it would show up as an extra
    // entry and fail the comparison.
    Listen("level_win");
    ADManager::Instance().IsAdReady("home_mfzs");
    ADManager::Instance().OpenAd("home_mfzs");
    ADManager::Instance().OpenAd("level_win");  // plain: shown and forgotten
    EXPECT_TRUE(heard.empty()) << "answers come between frames, never inside the call";
    Frames(1);
    EXPECT_EQ(heard, c.answers);
    TearDown();  // the next mode starts from a fresh process
    // The framework runs TearDown once more after the body, so the fixture must be set up again
    // even after the last mode.
    SetUp();
    heard.clear();
    recorders.clear();
  }
}

TEST_F(DesktopHostTest, WithoutAnSdkNothingIsAnsweredAndTheFallbacksHold) {
  NoPublisherHost none;  // --ads off
  AndroidManager::hostToAttach = &none;
  world->CreateGameObject("ADManager")->AddComponent<ADManager>();
  Listen("home_mfzs");
  Frames(1);
  ADManager::Instance().IsAdReady("home_mfzs");
  ADManager::Instance().OpenAd("home_mfzs");
  // Three frames are ample, as an attached host answers these requests within one.
  Frames(3);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(AndroidManager::IsSupportExit());
  EXPECT_EQ(AndroidManager::GetIconURL(0), "the iconURL is null...");
  EXPECT_EQ(AndroidManager::GetIconCount(), 0);
  EXPECT_EQ(AndroidManager::m_curActivity, &none);
  // The host is a local variable, so the static pointers to it must be dropped before it goes out
  // of scope.
  AndroidManager::Reset();
}

TEST_F(DesktopHostTest, TheSponsorCardPaysWhenWatchedToTheEndAndNotWhenClosed) {
  DesktopPublisherHost* host = WithHost(AdHostMode::Simulated);
  Listen("dj_mfzs");
  ADManager::Instance().OpenAd("dj_mfzs");
  Frames(1);
  ASSERT_EQ(host->playing(), "dj_mfzs");
  ASSERT_TRUE(host->card());
  EXPECT_TRUE(host->card()->activeInHierarchy());
  EXPECT_TRUE(Click("DesktopPublisherHost/SponsorCard/btnClose"));
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"dj_mfzs_video_fail"});
  EXPECT_FALSE(host->card()->activeSelf());

  heard.clear();
  // The same host must play again after a card that was closed early.
  ADManager::Instance().OpenAd("dj_mfzs");
  RunFor(DesktopPublisherHost::kVideoSeconds - 1);
  EXPECT_TRUE(heard.empty()) << "still playing";
  // Together with the run above this makes kVideoSeconds + 0.1 s, just past the end of the video.
  RunFor(1.1f);
  EXPECT_EQ(heard, std::vector<std::string>{"dj_mfzs_video_success"});
}

TEST_F(DesktopHostTest, ModesAreReadFromTheLaunchOption) {
  // Left without a value, so it may be read only after a ParseMode that returned true.
  AdHostMode mode;
  EXPECT_TRUE(DesktopPublisherHost::ParseMode("unready", mode));
  EXPECT_EQ(mode, AdHostMode::Unready);
  EXPECT_FALSE(DesktopPublisherHost::ParseMode("off", mode)) << "off installs no host";
  // The two names differ only in the ending _mfzs, which marks the rewarded placement.
  EXPECT_TRUE(DesktopPublisherHost::IsRewarded("level_fail_mfzs"));
  EXPECT_FALSE(DesktopPublisherHost::IsRewarded("level_fail"));
}

}  // namespace
}  // namespace game
