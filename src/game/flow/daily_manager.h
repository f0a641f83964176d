// DailyManager and ButtonGetCoin: the home screen's daily reward. One day button of six can
// be claimed per new day; the cycle advances by one on each new day and wraps after the sixth.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class ButtonGetCoin : public engine::Component {
 public:
  std::string day;   // the day's name and the key of its claimed mark
  std::string coin;  // decimal text
  engine::Handle<engine::Text> txtTitle, txtCoin;
  engine::Handle<engine::Button> btn;
  engine::Handle<engine::GameObject> block;
  engine::Handle<engine::Text> txtMark;  // scene: the word on the cover, a tick once the day is claimed
  bool coinGeted = false;
  static constexpr const char* kClaimedMark = "\u2713";

  void _Start(const std::string& nameDay, int coinAmount);
  // A claimed day shows its tick alone: its CLAIM button (an object of its own) is hidden.
  void HideClaim(bool hidden);
  void _blockButton(bool state);
  bool check__();  // reloads the claimed mark
  void onClickBtn();

 private:
  engine::Coroutine delay();
  bool bound_ = false;
};

class DailyManager : public engine::Component {
 public:
  static inline engine::Handle<DailyManager> Instance;
  static constexpr int kCycleDays = 6;

  engine::Handle<engine::GameObject> winDaily;
  int dayCount = 0, DayLate = 0, monthLate = 0, yearLate = 0;
  int currentDay = 0, currentMonth = 0, currentYear = 0;
  std::vector<std::string> nameDay;
  std::vector<engine::Handle<ButtonGetCoin>> btnGetCoin;
  std::vector<int> Coins;
  engine::Handle<engine::Text> booterItem;  // the balance text refreshed after a claim
  engine::Handle<engine::Text> txtNext;     // when the next reward comes
  engine::Handle<engine::Button> btnBack, btnRate;
  engine::Handle<engine::Button> btnOpen;  // the home screen's button that shows the panel again

  void Awake() override;
  void Start() override;

  void resetAlldayly(const std::string& day);
  void showTextCoinEffect();
  void clickBackDaily();
  void setStateButton();
  bool checkGetAll();
  void rateApp();
  // Shows the panel again (the home screen's daily button), claimed or not.
  void openDaily();
  // "Claimed today: the next reward comes tomorrow", or today's is waiting.
  void ShowNext();

 private:
  // The day buttons backed by all three arrays (a shorter array is named in an error).
  size_t Days() const;
};

}  // namespace game
