// The home screen's other coin rewards: the free-coins video ("home_mfzs", 500 coins each, a
// daily allowance) and the lucky-number gift (three rolling digits paid out in coins).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/video_sound.h"

namespace game {

class ADGetCoin : public engine::Component {
 public:
  static inline engine::Handle<ADGetCoin> instance;
  static constexpr int kReward = 500;
  engine::Handle<engine::GameObject> panel;  // cover over the button once the allowance is used up
  engine::Handle<engine::Text> TextCoin;
  engine::Handle<engine::Button> btnWatch;
  VideoSound sound;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetCoin();
  void OnWatchAD();
  void Success(void*);
  void Fail(void*);
  void OpenV();
  void DownV();

 private:
  engine::Coroutine LoadPanel();
  engine::Coroutine Load();
};

// The remaining allowance, on the text it shares an object with.
class NumW : public engine::Component {
 public:
  static inline engine::Handle<NumW> instance;
  engine::Handle<engine::Text> T;
  void Awake() override;
  void OnEnable() override { UpdateText(); }
  void UpdateText();
};

class WatchVideoGetCoin : public engine::Component {
 public:
  static inline engine::Handle<WatchVideoGetCoin> Instance;
  int countVideo = 0;
  bool watchVideo = false;
  int videoTime = 3;  // payouts before the gift disarms
  engine::Handle<engine::GameObject> goPanel, blockClick, effetQua;
  engine::Handle<engine::Text> buy;           // the payout banner's text
  engine::Handle<engine::Text> txtSpinsLeft;  // "2 spins left", or how to get spins
  engine::Handle<engine::Button> btnArm, btnOpen, btnBack, btnStart;

  void Awake() override;
  void Start() override;
  void choxemvideo();
  void OnCLickQua();
  void ShowSpinsLeft();
  void clickBack();
  void OnFinishVideo();
  void randomCoin(int coin);
  void click_ButtonGet() {}
  void ShowAd(const std::string&) {}
};

class PanelWatchVideo : public engine::Component {
 public:
  static inline engine::Handle<PanelWatchVideo> Instance;
  static constexpr int kRolls = 21;
  std::vector<engine::Handle<engine::Text>> txtNumber;  // three, most significant first
  std::array<int, 3> number{};
  float timer = 0;
  float durationFrame = 0.08f;
  bool play = false;
  int count = 0;
  engine::Handle<engine::Image> imgBlockOnRandomCoin;
  engine::Handle<WatchVideoGetCoin> wvds;
  std::string s;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void StartAnim();
  void _PlayRanDom();
  void showTextNumber();
};

class ClickNum : public engine::Component {
 public:
  engine::Handle<engine::Text> pan;
  void ClickEnable();
  engine::Coroutine Disable();  // nothing starts it
};

class CoinNum : public engine::Component {
 public:
  engine::Handle<engine::Text> missCoin;
};

}  // namespace game
