// AndroidManager: the static bridge to the publisher SDK's host. Each call names one host
// method; while no host activity is attached the call is skipped and the fallback returned.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// What the host of the publisher SDK answers to. The desktop host and test hosts implement it.
class PublisherHost {
 public:
  virtual ~PublisherHost() = default;
  // A host method without a result, with its arguments in order.
  virtual void Call(const std::string& method, const std::string& arg = {}, const std::string& arg2 = {}) = 0;
  virtual bool CallBool(const std::string& method) = 0;
  virtual int32_t CallInt(const std::string& method) = 0;
  virtual std::string CallString(const std::string& method, int32_t id) = 0;
};

// The host of a build without the publisher SDK (--ads off): every call does nothing and
// every query gives the bridge's fallback.
class NoPublisherHost : public PublisherHost {
 public:
  void Call(const std::string&, const std::string&, const std::string&) override {}
  bool CallBool(const std::string&) override { return false; }
  int32_t CallInt(const std::string&) override { return 0; }
  std::string CallString(const std::string&, int32_t) override { return "the iconURL is null..."; }
};

class AndroidManager {
 public:
  // The attached host (the "current activity"), or null: every call skipped.
  static inline PublisherHost* m_curActivity = nullptr;
  // The host Init attaches; set by the app from its launch options.
  static inline PublisherHost* hostToAttach = nullptr;

  static bool IsAndroid() { return hostToAttach != nullptr; }
  static void Init() { m_curActivity = hostToAttach; }

  static void OpenAd(const std::string& adName) { Call("openAd", adName); }
  static void CloseAd(const std::string& adName) { Call("closeAd", adName); }
  static void IsAdReady(const std::string& adName) { Call("isAdReady", adName); }
  static void ShockPhone() { Call("ShockPhone"); }
  static void TJCustomEvent(const std::string& eventId) { Call("TJCustomEvent", eventId); }
  static void TJCustomEvent(const std::string& eventId, const std::string& label) {
    Call("TJCustomEvent", eventId, label);
  }
  static void OpenFeedback() { Call("OpenFeedback"); }
  static void OpenExitGame() { Call("openExitGame"); }
  static bool IsSupportExit() { return m_curActivity ? m_curActivity->CallBool("isSupportExit") : false; }
  static void OpenActivityPage() { Call("openActivity"); }
  static void OpenActivityNotice() { Call("openActivityNotice"); }
  static void OpenRank() { Call("openRank"); }
  static void OpenUserAgreement() { Call("openUserAgreement"); }
  static bool IsMoreGameBtn() { return m_curActivity ? m_curActivity->CallBool("isMoreGameBtn") : false; }
  static void OpenMoreGame() { Call("openMoreGame"); }
  static void OnIconClicked(int32_t id) { Call("OnIconClicked", std::to_string(id)); }
  static std::string GetIconURL(int32_t id) {
    return m_curActivity ? m_curActivity->CallString("GetIconURL", id) : "the iconURL is null...";
  }
  static int32_t GetIconCount() { return m_curActivity ? m_curActivity->CallInt("GetIconCount") : 0; }
  static void ApplicationExit() { Call("ApplicationExit"); }
  static void ShowOppoGame() { Call("showOPPOGame"); }

  // Back to a fresh process: nothing attached (tests).
  static void Reset() { m_curActivity = hostToAttach = nullptr; }

 private:
  static void Call(const std::string& method, const std::string& arg = {}, const std::string& arg2 = {}) {
    if (m_curActivity) m_curActivity->Call(method, arg, arg2);
  }
};

}  // namespace game
