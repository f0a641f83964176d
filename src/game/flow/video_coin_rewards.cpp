/*
 * Pays coins in two separate ways, both through the session wallet and PlayerPrefs. ADGetCoin
 * spends one unit of a saved allowance per video and waits for a success or fail event, while NumW
 * shows what is left. WatchVideoGetCoin holds a gift good for a set number of rolls; its start
 * button sets PanelWatchVideo rolling, and the final digits come back to randomCoin as the payout.
 * ClickNum is independent of both and counts a number down by one.
 */
#include "game/flow/video_coin_rewards.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/time.h"
#include "game/flow/ad_manager.h"
#include "game/flow/event_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using engine::PlayerPrefs;

ENGINE_COMPONENT(ADGetCoin, ENGINE_FIELD(ADGetCoin, panel), ENGINE_FIELD(ADGetCoin, TextCoin),
                 ENGINE_FIELD(ADGetCoin, btnWatch));
ENGINE_COMPONENT(NumW);
ENGINE_COMPONENT(WatchVideoGetCoin, ENGINE_FIELD(WatchVideoGetCoin, videoTime),
                 ENGINE_FIELD(WatchVideoGetCoin, txtSpinsLeft), ENGINE_FIELD(WatchVideoGetCoin, goPanel),
                 ENGINE_FIELD(WatchVideoGetCoin, blockClick), ENGINE_FIELD(WatchVideoGetCoin, effetQua),
                 ENGINE_FIELD(WatchVideoGetCoin, buy), ENGINE_FIELD(WatchVideoGetCoin, btnArm),
                 ENGINE_FIELD(WatchVideoGetCoin, btnOpen), ENGINE_FIELD(WatchVideoGetCoin, btnBack),
                 ENGINE_FIELD(WatchVideoGetCoin, btnStart));
ENGINE_COMPONENT(PanelWatchVideo, ENGINE_FIELD(PanelWatchVideo, txtNumber),
                 ENGINE_FIELD(PanelWatchVideo, durationFrame), ENGINE_FIELD(PanelWatchVideo, imgBlockOnRandomCoin),
                 ENGINE_FIELD(PanelWatchVideo, wvds));
ENGINE_COMPONENT(ClickNum, ENGINE_FIELD(ClickNum, pan));
ENGINE_COMPONENT(CoinNum, ENGINE_FIELD(CoinNum, missCoin));

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
void Bind(engine::Button* button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}
// The way the log has always printed numbers and flags: 0, 0.5, True.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---- ADGetCoin ----

void ADGetCoin::Awake() {
  engine::Debug::Log("adgetcoin被复制");
  instance = this;
  SetCoin();
  Bind(btnWatch.get(), [this] { OnWatchAD(); });
}

// Success and Fail are heard only while this object is enabled. The sources are looked up again
// here, before any press can reach DownV, and the cover is settled a moment later by LoadPanel.
void ADGetCoin::OnEnable() {
  EventManager::GetInstance().AddEventListener("home_mfzs_video_success",
                                               Event_CallBack::Of<&ADGetCoin::Success>(*this));
  EventManager::GetInstance().AddEventListener("home_mfzs_video_fail", Event_CallBack::Of<&ADGetCoin::Fail>(*this));
  sound.Find();
  SetCoin();
  StartCoroutine(LoadPanel());
}

// Names and handlers have to match those added in OnEnable, or a listener would stay behind for a
// disabled object.
void ADGetCoin::OnDisable() {
  EventManager::GetInstance().RemoveEventListener("home_mfzs_video_success",
                                                  Event_CallBack::Of<&ADGetCoin::Success>(*this));
  EventManager::GetInstance().RemoveEventListener("home_mfzs_video_fail", Event_CallBack::Of<&ADGetCoin::Fail>(*this));
}

void ADGetCoin::SetCoin() {
  if (engine::Text* t = TextCoin.get()) t->text = std::to_string(PlayerPrefs::GetInt(keys::Coin));
}

// Reads the allowance again after the wait, so a unit spent by OnWatchAD in the meantime counts.
// With 1 left before a press, the saved value is 0 by then and the cover appears.
engine::Coroutine ADGetCoin::LoadPanel() {
  engine::Debug::Log("数量：" + std::to_string(PlayerPrefs::GetInt(keys::WatchAdNum)));
  co_await engine::WaitForSeconds{0.05f};
  Show(panel, PlayerPrefs::GetInt(keys::WatchAdNum) < 1);
  engine::Debug::Log(std::string("视频：") + Flag(session().ui.isReady));
}

void ADGetCoin::OnWatchAD() {
  // The cover appears 0.05 s after a request; a second press inside that gap is refused here.
  if (PlayerPrefs::GetInt(keys::WatchAdNum) < 1) {
    Show(panel, true);
    return;
  }
  // Volumes go down before the video is requested; OpenV brings them back from either Success or
  // Fail.
  DownV();
  engine::Debug::Log("音量为：" + Number(sound.firstVolume()));
  ADManager::Instance().OpenAd("home_mfzs");
  PlayerPrefs::SetInt(keys::WatchAdNum, PlayerPrefs::GetInt(keys::WatchAdNum) - 1);  // spent whatever the outcome
  PlayerPrefs::Save();
  StartCoroutine(LoadPanel());
  if (NumW* counter = NumW::instance.get()) counter->UpdateText();
}

// The payment does not depend on the home screen: instance is needed only to refresh the coin text
// and restore the sound. A balance of 1200 becomes 1700.
void ADGetCoin::Success(void*) {
  // Paid through the cached balance and saved at once: a later UpCoin from a stale cache
  // would otherwise write the 500 coins away, and a crash before the next save would lose them.
  session().wallet.GetCoin();
  session().wallet.Add(kReward);
  session().wallet.UpCoin();
  if (ADGetCoin* home = instance.get()) {
    home->SetCoin();
    home->OpenV();
  }
}

void ADGetCoin::Fail(void*) {
  if (ADGetCoin* home = instance.get()) home->OpenV();
}

// Shows the balance at once and again half a second later through Load.
void ADGetCoin::OpenV() {
  sound.Up();
  SetCoin();
  StartCoroutine(Load());
}

void ADGetCoin::DownV() { sound.Down(); }

engine::Coroutine ADGetCoin::Load() {
  co_await engine::WaitForSeconds{0.5f};
  SetCoin();
}

// ---- NumW ----

void NumW::Awake() {
  T = GetComponent<engine::Text>();
  instance = this;
  UpdateText();
}

void NumW::UpdateText() {
  if (engine::Text* t = T.get()) t->text = std::to_string(PlayerPrefs::GetInt(keys::WatchAdNum));
}

// ---- WatchVideoGetCoin ----

void WatchVideoGetCoin::Awake() {
  Instance = this;
  // The armed flag and the rolls already used are both saved, so a gift left with one of three
  // rolls used resumes with two.
  watchVideo = PlayerPrefs::GetInt(keys::WatchVideo) == 1;
  countVideo = PlayerPrefs::GetInt(keys::CountVideo);
  Show(effetQua, watchVideo);
  Show(blockClick, !watchVideo);
  Bind(btnArm.get(), [this] { choxemvideo(); });
  Bind(btnOpen.get(), [this] { OnCLickQua(); });
  Bind(btnBack.get(), [this] { clickBack(); });
  Bind(btnStart.get(), [this] { OnFinishVideo(); });
}

void WatchVideoGetCoin::Start() { Show(goPanel, false); }

// Arms the gift with a full set of rolls. The count goes back to 0 both in the file and in memory,
// because ShowSpinsLeft and randomCoin work from the copy in memory.
void WatchVideoGetCoin::choxemvideo() {
  watchVideo = true;
  PlayerPrefs::SetInt(keys::WatchVideo, 1);
  PlayerPrefs::SetInt(keys::CountVideo, 0);
  PlayerPrefs::Save();
  countVideo = 0;
  Show(blockClick, false);
  Show(effetQua, true);
  ShowSpinsLeft();
}

void WatchVideoGetCoin::ShowSpinsLeft() {
  engine::Text* t = txtSpinsLeft.get();
  if (!t) return;
  // With videoTime 3 and one roll used this gives 2, shown as "2 spins left". A saved count above
  // videoTime is held at 0, and an unarmed gift shows 0 whatever its count.
  const int left = watchVideo ? std::max(videoTime - countVideo, 0) : 0;
  t->text = left > 0 ? std::to_string(left) + (left == 1 ? " spin left" : " spins left")
                     : "No spins left: a video gives " + std::to_string(videoTime);
}

void WatchVideoGetCoin::OnCLickQua() {
  Show(goPanel, true);
  ShowSpinsLeft();
  session().wallet.GetCoin();
}

void WatchVideoGetCoin::clickBack() { Show(goPanel, false); }

// Only starts the digits. The roll is counted and paid later, when PanelWatchVideo calls
// randomCoin.
void WatchVideoGetCoin::OnFinishVideo() {
  if (!watchVideo) return;  // the cover is the rule; a press that slips past it rolls nothing
  if (PanelWatchVideo* digits = PanelWatchVideo::Instance.get()) digits->StartAnim();
}

// Counts the roll before paying it. With videoTime 3, the call that raises the count from 2 to 3
// still pays, but also puts the cover back and disarms the gift, so the next press on start is
// refused.
void WatchVideoGetCoin::randomCoin(int coin) {
  countVideo = CoinManager::SaturatingAdd(countVideo, 1);
  if (countVideo >= videoTime) {
    Show(blockClick, true);
    watchVideo = false;
    Show(effetQua, false);
    PlayerPrefs::SetInt(keys::WatchVideo, 0);
  }
  // The roll's count and its coins in one save: a kill between two saves would pay a roll twice.
  PlayerPrefs::SetInt(keys::CountVideo, countVideo);
  ShowSpinsLeft();
  session().wallet.GetCoin();
  session().wallet.Add(coin);
  session().wallet.UpCoin();
  if (engine::Text* banner = buy.get()) {
    banner->text = "+ " + std::to_string(coin);
    banner->gameObject()->SetActive(true);
  }
}

// ---- PanelWatchVideo ----

void PanelWatchVideo::Start() { Instance = this; }

void PanelWatchVideo::OnEnable() {
  Instance = this;  // also when the gift panel is opened before its first frame ran
  if (engine::Image* cover = imgBlockOnRandomCoin.get()) cover->SetEnabled(false);
}

// Unscaled time keeps the digits rolling even when game time is paused. The timer restarts from 0
// and drops any excess, so a frame gives at most one roll and slow frames lengthen the animation.
// At the default 0.08 s, 21 rolls take at least about 1.68 s.
void PanelWatchVideo::Update() {
  if (!play) return;
  timer += engine::Time::unscaledDeltaTime();
  if (timer >= durationFrame) {
    _PlayRanDom();
    timer = 0;
  }
}

void PanelWatchVideo::StartAnim() {
  count = 0;
  play = true;
  // The final digits are appended to s, so leftovers would corrupt the next payout: 053 followed
  // by 217 would be read as 53217.
  s.clear();
  // The cover stays up for the whole roll, since another start would set the count back to 0.
  if (engine::Image* cover = imgBlockOnRandomCoin.get()) cover->SetEnabled(true);
}

void PanelWatchVideo::_PlayRanDom() {
  count += 1;
  const int r = engine::Random::Range(1, 10);
  // The first digit is weighted: r up to 8 draws it from the range starting at 0, and a higher r
  // from the one starting at 6, so big payouts are the rarer case. The other two digits start at
  // 1, which keeps the payout at 11 or more.
  number[0] = r <= 8 ? engine::Random::Range(0, 3) : engine::Random::Range(6, 10);
  number[1] = engine::Random::Range(1, 10);
  number[2] = engine::Random::Range(1, 10);
  showTextNumber();
}

// Earlier rolls are only for show; the one that brings count to kRolls stops the animation and is
// paid. The sum is built from number and not from the texts, so a missing text leaves the payout
// unchanged.
void PanelWatchVideo::showTextNumber() {
  if (count >= kRolls) play = false;
  for (size_t i = 0; i < number.size(); ++i) {
    if (engine::Text* t = i < txtNumber.size() ? txtNumber[i].get() : nullptr) t->text = std::to_string(number[i]);
    if (!play) s += std::to_string(number[i]);
  }
  if (play) return;
  if (WatchVideoGetCoin* gift = wvds.get()) gift->randomCoin(std::stoi(s));  // a leading 0 drops out: 0,5,3 pays 53
  if (engine::Image* cover = imgBlockOnRandomCoin.get()) cover->SetEnabled(false);
}

// ---- ClickNum ----

void ClickNum::ClickEnable() {
  engine::Text* own = GetComponentInChildren<engine::Text>(true);
  if (!own) return;
  engine::Debug::Log(own->text);
  int value = 0;
  const std::string& text = own->text;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed: "12" passes, while "12a" or an empty text is logged and
  // leaves both pan and this object as they were.
  if (ec != std::errc() || end != text.data() + text.size()) {
    engine::Debug::LogError("ClickNum on \"" + gameObject()->name + "\": \"" + text + "\" is not a whole number");
    return;
  }
  // The other text receives one less than this one, so "5" here writes "4" there, and this object
  // then hides itself.
  if (engine::Text* p = pan.get()) p->text = std::to_string(value - 1);
  gameObject()->SetActive(false);
}

engine::Coroutine ClickNum::Disable() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (engine::Text* own = GetComponentInChildren<engine::Text>(true); own && pan) pan->text = own->text;
}

}  // namespace game
