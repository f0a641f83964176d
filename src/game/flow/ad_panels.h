// The panels that offer rewarded videos. Each listens on the event bus while it is shown,
// asks whether its placement's video is ready, keeps the answer in a flag of Sta, shows its
// offer only when ready and grants the reward when the video-success answer arrives.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/video_sound.h"

namespace game {

// Home screen: the "home_mfzs" readiness probe; makes the exit panel's root ("Ca") once.
class Creat : public engine::Component {
 public:
  engine::Handle<engine::GameObject> ca;  // template of the root tagged "Ca"
  engine::Handle<engine::GameObject> ad;  // the video offer

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Success(void*);
  void Fail(void*);

 private:
  engine::Coroutine Load();
};

// One battle booster slot ("bg1" health, "bg2" strength, "bg3" kill): offers its booster for
// a "dj_mfzs" video when the player owns none; the video itself is owed until the battle ends.
class IsShowAD : public engine::Component {
 public:
  engine::Handle<engine::GameObject> isWatch;  // the watch-a-video button
  engine::Handle<engine::GameObject> g1, g2, g3, g4, g5, g6;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Success(void*);
  void Fail(void*);
  void OnClickWatch_Health();
  void OnClickWatch_Strength();
  void OnClickWatch_KillAll();

  // The level flow calls this from its win and lose handlers: opens the owed "dj_mfzs"
  // video once and clears the debt.
  static void PlayOwedVideo();

 private:
  engine::Coroutine Load();
  engine::Coroutine delayBOOSTER_KILL();
};

// The shop's kill booster item: a "dj_mfzs" video gives one kill booster.
class BoosterAD : public engine::Component {
 public:
  static inline engine::Handle<BoosterAD> instance;
  engine::Handle<engine::GameObject> p;   // the video offer
  engine::Handle<engine::GameObject> p2;  // the normal look
  engine::Handle<engine::Component> b;    // the kill booster's shop item
  engine::Handle<engine::Text> t;         // "X " + count
  engine::Handle<engine::Button> btnAD;   // the watch button inside p
  VideoSound sound;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateText();
  void OnClickAD();
  void Success(void*);
  void Fail(void*);
  void Success2(void*);
  void Fail2(void*);

 private:
  engine::Coroutine Load();
};

// End of battle: asks for the double-coins and the revive videos.
class IsReadyDouble : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Success(void*);
  void Fail(void*);
  void Success2(void*);
  void Fail2(void*);
};

// The win panel's double-coins button: one attempt per battle.
class OpenAD : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnOpenAD();
  void Success(void*);
  void Fail(void*);
};

// The revive offer after a loss.
class Control : public engine::Component {
 public:
  engine::Handle<engine::Button> btnWatch, btnBack;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnWatchResur();
  void OnBack();
  void Success(void*);
  void Fail(void*);
};

// End panel: "next" shows with the win panel and hides with the lose panel.
class Hide : public engine::Component {
 public:
  engine::Handle<engine::GameObject> win, fail, next;
  void Update() override;
};

// End panel flash: shows F for one second of game time. Nothing starts it yet.
class IsFlash : public engine::Component {
 public:
  engine::Handle<engine::GameObject> F;
  engine::Coroutine Load();
};

}  // namespace game
