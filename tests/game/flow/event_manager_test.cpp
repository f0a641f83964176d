// The event bus and the ad facade's log lines and result names.
#include "game/flow/event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "game/flow/ad_manager.h"
#include "game/flow/android_manager.h"

namespace game {
namespace {

// Checks the event bus, which keeps an ordered list of callbacks under each name, and the ad
// facade that logs requests and passes answers on as bus events. Every Listener writes its name
// into one shared list, so a single comparison shows who was called, how often and in what order.
// The bus is one instance for the whole process and its callbacks point at Listeners local to a
// test, so the fixture empties it both before and after.
struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  Event_CallBack self{};
  std::string removeFrom{};  // when set, the listener removes itself from this name on its call
  void Success(void*) {
    calls->push_back(name);
    // Runs while the bus is still dispatching this name. The callback in self must equal the one
    // that was added, or nothing is found to remove.
    if (!removeFrom.empty()) EventManager::GetInstance().RemoveEventListener(removeFrom, self);
  }
  void Fail(void*) { calls->push_back(name + " fail"); }
};

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { EventManager::GetInstance().Clear(); }
  void TearDown() override { EventManager::GetInstance().Clear(); }
  EventManager& bus = EventManager::GetInstance();
  std::vector<std::string> calls;
};

TEST_F(EventBusTest, DispatchCallsListenersInOrderAndIgnoresUnknownNames) {
  Listener a{&calls, "a", {}, {}}, b{&calls, "b", {}, {}};
  bus.DispatchEvent("nobody", nullptr);
  bus.AddEventListener("x", Event_CallBack::Of<&Listener::Success>(a));
  bus.AddEventListener("x", Event_CallBack::Of<&Listener::Success>(b));
  bus.DispatchEvent("x", nullptr);
  bus.DispatchEvent("X", nullptr);  // names are case-sensitive
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBusTest, DoubleAddSingleRemoveLeavesOneCallAndEmptyNamesGoAway) {
  Listener a{&calls, "a", {}, {}}, other{&calls, "other", {}, {}};
  auto cb = Event_CallBack::Of<&Listener::Success>(a);
  bus.AddEventListener("x", cb);
  // Adding the same callback twice keeps two entries, and each removal takes away one.
  bus.AddEventListener("x", cb);
  bus.AddEventListener("y", Event_CallBack::Of<&Listener::Success>(other));
  bus.RemoveEventListener("x", cb);
  bus.RemoveEventListener("x", Event_CallBack::Of<&Listener::Fail>(a));  // never added: same target, other method
  bus.DispatchEvent("x", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  bus.RemoveEventListener("x", cb);
  // Removing the last callback drops the name x itself, so only y is left.
  ASSERT_EQ(bus.callbackList().size(), 1u);
  bus.AddEventListener("x", cb);
  ASSERT_EQ(bus.callbackList().size(), 2u);
  EXPECT_EQ(bus.callbackList()[1].ArgName, "x") << "a name that lost its last listener comes back at the end";
}

TEST_F(EventBusTest, RemovalDuringADispatchChangesOnlyLaterDispatches) {
  Listener a{&calls, "a", {}, {}}, b{&calls, "b", {}, {}};
  a.self = Event_CallBack::Of<&Listener::Success>(a);
  a.removeFrom = "x";
  bus.AddEventListener("x", a.self);
  bus.AddEventListener("x", Event_CallBack::Of<&Listener::Success>(b));
  // Both are called although a removes itself first; a loop over the live list could skip b at
  // that point. The second dispatch reaches only b.
  bus.DispatchEvent("x", nullptr);
  bus.DispatchEvent("x", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(EventBusTest, FacadeLogsRequestsAndDispatchesAnswersByPlacementNames) {
  engine::Debug::Capture log;
  Listener a{&calls, "a", {}, {}};
  ADManager& ads = ADManager::Instance();
  // The type and the placement make the names: Ready gives dj_mfzs_ready_success for the first
  // callback and dj_mfzs_ready_fail for the second.
  ads.AddEventListener(EventArg::EventType::Ready, "dj_mfzs", Event_CallBack::Of<&Listener::Success>(a),
                       Event_CallBack::Of<&Listener::Fail>(a));
  // This type yields no event name, so the facade logs that and has nothing to listen for.
  ads.AddEventListener(EventArg::EventType::None, "dj_mfzs", {}, {});
  ads.OpenAd("level_win");
  ads.AdCheckCallBack("dj_mfzs_ready_fail");
  // A readiness name sent through the video entry still reaches the readiness listener: the name
  // decides, not the entry point.
  ads.VideoCallBack("dj_mfzs_ready_success");
  EXPECT_EQ(calls, (std::vector<std::string>{"a fail", "a"}));
  EXPECT_TRUE(log.Contains("ADManager:OpenAd->adName is level_win"));
  EXPECT_TRUE(log.Contains("ADManager:AddEventListener->eventName is null."));
  EXPECT_TRUE(log.Contains("ADManager:AdCheckCallBack->dj_mfzs_ready_fail"));
  EXPECT_TRUE(log.Contains("ADManager:VideoCallBack->dj_mfzs_ready_success"));
  EXPECT_EQ(AndroidManager::GetIconURL(3), "the iconURL is null...");
  EXPECT_EQ(AndroidManager::GetIconCount(), 0);
}

}  // namespace
}  // namespace game
