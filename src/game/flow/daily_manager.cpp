#include "game/flow/daily_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/local_date.h"
#include "game/flow/panel_links.h"
#include "game/flow/start_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

namespace {

// A day's coins from its decimal text; text that is not a count (a damaged scene) pays
// nothing, with a warning, instead of throwing.
long long CoinsOfText(const std::string& text) {
  long long n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || n < 0) {
    engine::Debug::LogWarning("a daily reward of \"" + text.substr(0, 40) + "\" coins is not a count: it pays 0");
    return 0;
  }
  return n;
}

}  // namespace

using engine::PlayerPrefs;

ENGINE_COMPONENT(ButtonGetCoin, ENGINE_FIELD(ButtonGetCoin, day), ENGINE_FIELD(ButtonGetCoin, coin),
                 ENGINE_FIELD(ButtonGetCoin, txtTitle), ENGINE_FIELD(ButtonGetCoin, txtCoin),
                 ENGINE_FIELD(ButtonGetCoin, btn), ENGINE_FIELD(ButtonGetCoin, block),
                 ENGINE_FIELD(ButtonGetCoin, txtMark));
ENGINE_COMPONENT(DailyManager, ENGINE_FIELD(DailyManager, winDaily), ENGINE_FIELD(DailyManager, nameDay),
                 ENGINE_FIELD(DailyManager, btnGetCoin), ENGINE_FIELD(DailyManager, Coins),
                 ENGINE_FIELD(DailyManager, booterItem), ENGINE_FIELD(DailyManager, btnBack),
                 ENGINE_FIELD(DailyManager, btnRate), ENGINE_FIELD(DailyManager, btnOpen),
                 ENGINE_FIELD(DailyManager, txtNext));

// ---- ButtonGetCoin ----

void ButtonGetCoin::_Start(const std::string& nameDay, int coinAmount) {
  day = nameDay;
  coin = std::to_string(coinAmount);
  if (engine::Button* b = btn.get(); b && !bound_) {
    b->onClick.AddListener([this] { onClickBtn(); });
    bound_ = true;
  }
  if (engine::Text* t = txtCoin.get()) t->text = coin;
  if (engine::Text* t = txtTitle.get()) t->text = day;
}

void ButtonGetCoin::HideClaim(bool hidden) {
  engine::Button* b = btn.get();
  if (b && b->gameObject() != gameObject()) b->gameObject()->SetActive(!hidden);
}

void ButtonGetCoin::_blockButton(bool state) {
  if (engine::GameObject* cover = block.get()) cover->SetActive(state);
  if (engine::Button* b = btn.get()) b->interactable = !state;
}

bool ButtonGetCoin::check__() {
  coinGeted = PlayerPrefs::GetInt(day) == 1;
  return coinGeted;
}

void ButtonGetCoin::onClickBtn() {
  if (coinGeted) return;
  coinGeted = true;
  // The day, the other days and the coins go to the file in one save: a game killed between two
  // saves would keep the day claimed and lose its coins.
  PlayerPrefs::SetInt(day, 1);
  DailyManager* daily = DailyManager::Instance.get();
  if (daily) daily->resetAlldayly(day);
  session().wallet.GetCoin();  // the stored balance is the truth: a stale cache would write coins away
  session().wallet.Add(CoinsOfText(coin));
  session().wallet.UpCoin();
  if (daily) daily->showTextCoinEffect();
  if (daily) daily->ShowNext();
  _blockButton(true);
  if (engine::Text* t = txtMark.get()) t->text = kClaimedMark;
  HideClaim(true);  // the tick in its place
  StartCoroutine(delay());
}

engine::Coroutine ButtonGetCoin::delay() {
  co_await engine::WaitForSecondsRealtime{1.5f};
  if (DailyManager* daily = DailyManager::Instance.get()) daily->clickBackDaily();
}

// ---- DailyManager ----

size_t DailyManager::Days() const {
  const size_t n = std::min({nameDay.size(), btnGetCoin.size(), Coins.size()});
  if (nameDay.size() != n || btnGetCoin.size() != n || Coins.size() != n)
    engine::Debug::LogError("DailyManager on \"" + gameObject()->name + "\": nameDay, btnGetCoin and Coins have " +
                            std::to_string(nameDay.size()) + ", " + std::to_string(btnGetCoin.size()) + " and " +
                            std::to_string(Coins.size()) + " entries; the first " + std::to_string(n) + " are used");
  return n;
}

void DailyManager::Awake() {
  const size_t n = Days();
  for (size_t i = 0; i < n; ++i)
    if (ButtonGetCoin* b = btnGetCoin[i].get()) b->_Start(nameDay[i], Coins[i]);
  if (engine::Button* b = btnBack.get()) b->onClick.AddListener([this] { clickBackDaily(); });
  if (engine::Button* b = btnRate.get()) b->onClick.AddListener([this] { rateApp(); });
  if (engine::Button* b = btnOpen.get()) b->onClick.AddListener([this] { openDaily(); });
}

void DailyManager::Start() {
  Instance = this;
  DayLate = PlayerPrefs::GetInt(keys::DayLate);
  dayCount = PlayerPrefs::GetInt(keys::DayCount);
  monthLate = PlayerPrefs::GetInt(keys::MonthLate);
  const engine::Date today = engine::LocalDate::Today();
  currentDay = today.day;
  currentMonth = today.month;
  currentYear = today.year;
  // Files of older builds have no year: the last new day counts as this year's.
  yearLate = PlayerPrefs::HasKey(keys::YearLate) ? PlayerPrefs::GetInt(keys::YearLate) : currentYear;

  // The start menu knows whether this start wrote the first-run defaults; without one (a
  // scene of its own), a store without a day count is a first run.
  bool firstRun = !PlayerPrefs::HasKey(keys::DayCount);
  if (PanelLinks::firstRun) firstRun = PanelLinks::firstRun();
  else if (StartManager* menu = StartManager::Instance.get()) firstRun = menu->firstTimePlayGame;
  bool newDay = false;
  if (firstRun) {
    DayLate = currentDay;
    monthLate = currentMonth;
    yearLate = currentYear;
    dayCount = 1;
  } else if (currentDay > DayLate || currentMonth > monthLate || currentYear > yearLate) {
    // A later year counts too: without it, January days not past December's day never would.
    newDay = true;
    DayLate = currentDay;
    monthLate = currentMonth;
    yearLate = currentYear;
    dayCount = dayCount > 5 ? 1 : dayCount + 1;
    session().ui.isNewDay = true;
  } else if (dayCount == 0) {
    dayCount = 1;
  }
  PlayerPrefs::SetInt(keys::DayLate, DayLate);
  PlayerPrefs::SetInt(keys::DayCount, dayCount);
  PlayerPrefs::SetInt(keys::MonthLate, monthLate);
  PlayerPrefs::SetInt(keys::YearLate, yearLate);
  // The allowance comes back once per new day, not on every later start of the same run.
  if (newDay) PlayerPrefs::SetInt(keys::WatchAdNum, 5);
  PlayerPrefs::Save();

  setStateButton();
  ShowNext();
  if (engine::Text* t = booterItem.get()) t->text = std::to_string(PlayerPrefs::GetInt(keys::Coin));
  if (engine::GameObject* panel = winDaily.get()) panel->SetActive(checkGetAll());
}

void DailyManager::resetAlldayly(const std::string& day) {
  for (const std::string& other : nameDay)
    if (other != day) PlayerPrefs::SetInt(other, 0);
}

void DailyManager::showTextCoinEffect() {
  if (engine::Text* t = booterItem.get()) t->text = std::to_string(session().wallet.coin);
}

void DailyManager::clickBackDaily() {
  if (engine::GameObject* panel = winDaily.get()) panel->SetActive(false);
}

// Today's button is covered too once claimed, with a tick: uncovered it looked claimable and did
// nothing when pressed.
void DailyManager::setStateButton() {
  for (size_t i = 0; i < btnGetCoin.size(); ++i) {
    ButtonGetCoin* b = btnGetCoin[i].get();
    if (!b) continue;
    const bool today = static_cast<int>(i) == dayCount - 1;
    const bool claimed = today && b->check__();
    b->_blockButton(!today || claimed);
    if (engine::Text* t = b->txtMark.get()) t->text = claimed ? ButtonGetCoin::kClaimedMark : "";
    b->HideClaim(claimed);
  }
}

bool DailyManager::checkGetAll() {
  bool claimable = false;
  for (size_t i = 0; i < btnGetCoin.size(); ++i) {
    ButtonGetCoin* b = btnGetCoin[i].get();
    if (!b) continue;
    const bool claimed = b->check__();
    if (static_cast<int>(i) == dayCount - 1) claimable = !claimed;
  }
  return claimable;
}

void DailyManager::ShowNext() {
  engine::Text* t = txtNext.get();
  if (!t) return;
  const int today = dayCount - 1;
  ButtonGetCoin* b = today >= 0 && today < static_cast<int>(btnGetCoin.size()) ? btnGetCoin[today].get() : nullptr;
  if (!b || !b->check__()) {
    t->text = "Today's reward is ready: claim it";
    return;
  }
  // After day 6 the days start again from day 1 (Start's count).
  const size_t next = dayCount > 5 ? 0 : static_cast<size_t>(dayCount);
  t->text = next < nameDay.size() && next < Coins.size()
                ? "Claimed today. Tomorrow: " + nameDay[next] + ", " + std::to_string(Coins[next]) + " coins"
                : "Claimed today: the next reward comes tomorrow";
}

void DailyManager::openDaily() {
  setStateButton();
  ShowNext();
  checkGetAll();
  if (engine::Text* t = booterItem.get()) t->text = std::to_string(PlayerPrefs::GetInt(keys::Coin));
  if (engine::GameObject* panel = winDaily.get()) panel->SetActive(true);
}

void DailyManager::rateApp() {
  const std::string link = PanelLinks::shareLink ? PanelLinks::shareLink() : std::string();
  if (link.empty()) {
    engine::Debug::LogWarning("DailyManager: the game has no page to open");
    return;
  }
  engine::Device::OpenURL(link);
}

}  // namespace game
