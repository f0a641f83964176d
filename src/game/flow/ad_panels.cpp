/*
 * Runs the panels around reward videos. They add listeners to the event bus in OnEnable and remove
 * them in OnDisable, and those that depend on a video being ready then ask ADManager about a
 * placement. The answers land in flags of session().ui, which outlive the panel and which the
 * timed Load steps read to set up the offers. Rewards follow a video's success event, except in
 * IsShowAD: its boosters work at the click and leave the video owed until PlayOwedVideo. Hide and
 * IsFlash use no events and only switch scene objects.
 */
#include "game/flow/ad_panels.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "game/fight/player_movement.h"
#include "game/flow/ad_manager.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/event_manager.h"
#include "game/flow/panel_links.h"
#include "game/state/coin_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;

ENGINE_COMPONENT(Creat, ENGINE_FIELD(Creat, ca), ENGINE_FIELD(Creat, ad));
ENGINE_COMPONENT(IsShowAD, ENGINE_FIELD(IsShowAD, isWatch), ENGINE_FIELD(IsShowAD, g1), ENGINE_FIELD(IsShowAD, g2),
                 ENGINE_FIELD(IsShowAD, g3), ENGINE_FIELD(IsShowAD, g4), ENGINE_FIELD(IsShowAD, g5),
                 ENGINE_FIELD(IsShowAD, g6));
ENGINE_COMPONENT(BoosterAD, ENGINE_FIELD(BoosterAD, p), ENGINE_FIELD(BoosterAD, p2), ENGINE_FIELD(BoosterAD, b),
                 ENGINE_FIELD(BoosterAD, t), ENGINE_FIELD(BoosterAD, btnAD));
ENGINE_COMPONENT(IsReadyDouble);
ENGINE_COMPONENT(OpenAD);
ENGINE_COMPONENT(Control, ENGINE_FIELD(Control, btnWatch), ENGINE_FIELD(Control, btnBack));
ENGINE_COMPONENT(Hide, ENGINE_FIELD(Hide, win), ENGINE_FIELD(Hide, fail), ENGINE_FIELD(Hide, next));
ENGINE_COMPONENT(IsFlash, ENGINE_FIELD(IsFlash, F));

namespace {

EventManager& Bus() { return EventManager::GetInstance(); }

// An unset or dead handle is skipped, so callers need not check their scene fields.
void Show(const engine::Handle<GameObject>& go, bool shown) {
  if (GameObject* g = go.get()) g->SetActive(shown);
}

// Looks at the object's own switch, not its parents': an object switched on under a hidden parent
// counts as shown.
bool Shown(const engine::Handle<GameObject>& go) {
  const GameObject* g = go.get();
  return g && g->activeSelf();
}

// Binds a button's click to a handler of its panel.
template <class T>
void Bind(engine::Button* button, T* panel, void (T::*handler)()) {
  // The click keeps a plain pointer to the panel, so the panel has to live as long as the button
  // can be clicked.
  if (button) button->onClick.AddListener([panel, handler] { (panel->*handler)(); });
}

}  // namespace

// ---- Creat ----

void Creat::Start() {
  // An object tagged "Ca" that is already in the world prevents another copy when this scene
  // starts.
  if (GameObject::FindWithTag("Ca")) return;
  if (const GameObject* templ = ca.get()) engine::Instantiate(templ);
}

void Creat::OnEnable() {
  Bus().AddEventListener("home_mfzs_ready_success", Event_CallBack::Of<&Creat::Success>(*this));
  Bus().AddEventListener("home_mfzs_ready_fail", Event_CallBack::Of<&Creat::Fail>(*this));
  // Asked only after both listeners are in place, since the answer can be dispatched before
  // IsAdReady returns and would otherwise be lost.
  ADManager::Instance().IsAdReady("home_mfzs");
  StartCoroutine(Load());
}

void Creat::OnDisable() {
  // Name and handler must match the pair added in OnEnable for the listener to be found.
  Bus().RemoveEventListener("home_mfzs_ready_success", Event_CallBack::Of<&Creat::Success>(*this));
  Bus().RemoveEventListener("home_mfzs_ready_fail", Event_CallBack::Of<&Creat::Fail>(*this));
}

// Shown as soon as the video is known to be ready: waiting for Load's second made the title's
// free-coins button pop up a second after everything else.
void Creat::Success(void*) {
  session().ui.isReady = true;
  Show(ad, true);
}
// Lowers only the flag; the object itself is hidden by Load.
void Creat::Fail(void*) { session().ui.isReady = false; }

engine::Coroutine Creat::Load() {
  co_await engine::WaitForSeconds{1.f};
  // Applies the latest answer. After an early Success this changes nothing; with no answer yet,
  // the flag still holds the value of an earlier question.
  Show(ad, session().ui.isReady);
}

// ---- IsShowAD ----

void IsShowAD::Awake() {
  // The object's name picks the booster, here and again in Load, so renaming a slot in the scene
  // disconnects its button and its offer.
  engine::Button* button = isWatch ? isWatch->GetComponent<engine::Button>() : nullptr;
  const std::string& slot = gameObject()->name;
  if (slot == "bg1") Bind(button, this, &IsShowAD::OnClickWatch_Health);
  else if (slot == "bg2") Bind(button, this, &IsShowAD::OnClickWatch_Strength);
  else if (slot == "bg3") Bind(button, this, &IsShowAD::OnClickWatch_KillAll);
  else engine::Debug::LogError("IsShowAD on \"" + slot + "\": a booster slot is named bg1, bg2 or bg3");
}

void IsShowAD::OnEnable() {
  Bus().AddEventListener("dj_mfzs_ready_success", Event_CallBack::Of<&IsShowAD::Success>(*this));
  Bus().AddEventListener("dj_mfzs_ready_fail", Event_CallBack::Of<&IsShowAD::Fail>(*this));
  ADManager::Instance().IsAdReady("dj_mfzs");
  // The answer can come at once and hide the slot (a booster just taken): nothing to offer then.
  if (gameObject()->activeInHierarchy()) StartCoroutine(Load());
}

void IsShowAD::OnDisable() {
  Bus().RemoveEventListener("dj_mfzs_ready_success", Event_CallBack::Of<&IsShowAD::Success>(*this));
  Bus().RemoveEventListener("dj_mfzs_ready_fail", Event_CallBack::Of<&IsShowAD::Fail>(*this));
}

// isReady2 is shared with BoosterAD, which asks about the same placement, so the last answer to
// either panel holds for both.
void IsShowAD::Success(void*) { session().ui.isReady2 = true; }
void IsShowAD::Fail(void*) { session().ui.isReady2 = false; }

engine::Coroutine IsShowAD::Load() {
  // Real time: the slots sit in the pause panel, where the battle's time scale is 0 and a
  // game-time wait would never end, so no offer would ever appear.
  co_await engine::WaitForSecondsRealtime{0.1f};
  const std::string& slot = gameObject()->name;
  // A video is offered only for a booster the player has run out of. With a strength count of 0
  // and a ready video, bg2 shows isWatch and hides g3 and g4; with a count of 1 the slot stays as
  // it was. Slot names exclude each other, so one branch at most runs.
  if (PlayerPrefs::GetInt(keys::BoosterStrength) == 0 && slot == "bg2" && session().ui.isReady2) {
    engine::Debug::Log("STRENGH=0");
    Show(isWatch, true), Show(g3, false), Show(g4, false);
  } else if (PlayerPrefs::GetInt(keys::BoosterHealth) == 0 && slot == "bg1" && session().ui.isReady2) {
    Show(isWatch, true), Show(g1, false), Show(g2, false);
  } else if (PlayerPrefs::GetInt(keys::BoosterKill) == 0 && slot == "bg3" && session().ui.isReady2) {
    Show(isWatch, true), Show(g5, false), Show(g6, false);
  }
}

namespace {
// What every video booster does besides its own effect: no stored count changes.
void TakeVideoBooster() {
  PanelLinks::UseSkill();
  PanelLinks::HideBoosters("IsShowAD");
  // Only records the debt; the video is opened later by PlayOwedVideo, so the booster does not
  // depend on its result.
  session().ui.isPlayAD = true;
}
}  // namespace

void IsShowAD::OnClickWatch_Health() {
  PanelLinks::UnPause("IsShowAD");
  if (PlayerMovement* player = PlayerMovement::Instance.get()) player->resetDameHealth();
  session().battle.useHealth = true;
  TakeVideoBooster();
}

void IsShowAD::OnClickWatch_Strength() {
  PanelLinks::UnPause("IsShowAD");
  session().battle.boosterStengh = true;
  TakeVideoBooster();
}

void IsShowAD::OnClickWatch_KillAll() {
  // The slot hides with the pause panel, and a hidden object runs no coroutine: the roster,
  // which stays, runs the delayed kill.
  if (EnemiesManager* roster = EnemiesManager::Instance.get()) roster->StartCoroutine(delayBOOSTER_KILL());
  PanelLinks::UnPause("IsShowAD");
  TakeVideoBooster();
}

// Runs on the roster after the slot is hidden, so it must not rely on the slot's state. The roster
// is looked up again after the wait because it may be gone by then.
engine::Coroutine IsShowAD::delayBOOSTER_KILL() {
  co_await engine::WaitForSecondsRealtime{0.5f};
  if (EnemiesManager* roster = EnemiesManager::Instance.get()) roster->deleteAllEnemy();
}

void IsShowAD::PlayOwedVideo() {
  if (!session().ui.isPlayAD) return;
  // Cleared before opening, so one booster click leads to one video even if this is called twice.
  session().ui.isPlayAD = false;
  ADManager::Instance().OpenAd("dj_mfzs");
}

// ---- BoosterAD ----

void BoosterAD::Awake() {
  // The result handlers reach the shop through this static handle; the panel that woke last is the
  // one they update.
  instance = this;
  Bind(btnAD.get(), this, &BoosterAD::OnClickAD);
}

void BoosterAD::OnEnable() {
  Bus().AddEventListener("dj_mfzs_ready_success", Event_CallBack::Of<&BoosterAD::Success>(*this));
  Bus().AddEventListener("dj_mfzs_ready_fail", Event_CallBack::Of<&BoosterAD::Fail>(*this));
  Bus().AddEventListener("dj_mfzs_video_success", Event_CallBack::Of<&BoosterAD::Success2>(*this));
  Bus().AddEventListener("dj_mfzs_video_fail", Event_CallBack::Of<&BoosterAD::Fail2>(*this));
  sound.Find();
  // The count can change while the panel is hidden, so the text is read afresh at each showing.
  UpdateText();
  ADManager::Instance().IsAdReady("dj_mfzs");
  // The answer can come at once and hide the slot (a booster just taken): nothing to offer then.
  if (gameObject()->activeInHierarchy()) StartCoroutine(Load());
}

void BoosterAD::OnDisable() {
  Bus().RemoveEventListener("dj_mfzs_ready_success", Event_CallBack::Of<&BoosterAD::Success>(*this));
  Bus().RemoveEventListener("dj_mfzs_ready_fail", Event_CallBack::Of<&BoosterAD::Fail>(*this));
  Bus().RemoveEventListener("dj_mfzs_video_success", Event_CallBack::Of<&BoosterAD::Success2>(*this));
  Bus().RemoveEventListener("dj_mfzs_video_fail", Event_CallBack::Of<&BoosterAD::Fail2>(*this));
}

void BoosterAD::UpdateText() {
  if (engine::Text* text = t.get()) text->text = "X " + std::to_string(PlayerPrefs::GetInt(keys::BoosterKill));
}

engine::Coroutine BoosterAD::Load() {
  co_await engine::WaitForSeconds{0.05f};
  // The panel has two opposite states. Ready shows p, hides p2 and disables both b and the slot's
  // own button; not ready does the reverse. The flag is read after 0.05 s of game time, so an
  // answer that comes within that time still counts.
  const bool ready = session().ui.isReady2;
  Show(p, ready);
  Show(p2, !ready);
  if (engine::Component* item = b.get()) item->SetEnabled(!ready);
  if (auto* own = GetComponent<engine::Button>()) own->interactable = !ready;
}

void BoosterAD::OnClickAD() {
  // Paired with the Up calls in Success2 and Fail2: both outcomes of the video must reach one, or
  // the sound stays in its Down state.
  sound.Down();
  ADManager::Instance().OpenAd("dj_mfzs");
}

void BoosterAD::Success(void*) { session().ui.isReady2 = true; }
void BoosterAD::Fail(void*) { session().ui.isReady2 = false; }

void BoosterAD::Success2(void*) {
  // Saturates, as every counter read from the file does ("BOOSTERKILL" of INT_MAX stays so).
  PlayerPrefs::SetInt(keys::BoosterKill, CoinManager::SaturatingAdd(PlayerPrefs::GetInt(keys::BoosterKill), 1));
  // Comes after the new count is stored, because UpdateText reads it back from the preferences: 2
  // plus one video shows "X 3".
  if (BoosterAD* shop = instance.get()) {
    shop->UpdateText();
    shop->sound.Up();
  }
}

void BoosterAD::Fail2(void*) {
  if (BoosterAD* shop = instance.get()) shop->sound.Up();
}

// ---- IsReadyDouble ----

void IsReadyDouble::OnEnable() {
  // Two placements need two pairs of handlers, since the events carry no data that tells them
  // apart: the double answers set isReadyDouble, the level_fail answers set isResur. This
  // component shows nothing itself.
  Bus().AddEventListener("double_mfzs_ready_success", Event_CallBack::Of<&IsReadyDouble::Success>(*this));
  Bus().AddEventListener("double_mfzs_ready_fail", Event_CallBack::Of<&IsReadyDouble::Fail>(*this));
  Bus().AddEventListener("level_fail_mfzs_ready_success", Event_CallBack::Of<&IsReadyDouble::Success2>(*this));
  Bus().AddEventListener("level_fail_mfzs_ready_fail", Event_CallBack::Of<&IsReadyDouble::Fail2>(*this));
  ADManager::Instance().IsAdReady("double_mfzs");
  ADManager::Instance().IsAdReady("level_fail_mfzs");
}

void IsReadyDouble::OnDisable() {
  Bus().RemoveEventListener("double_mfzs_ready_success", Event_CallBack::Of<&IsReadyDouble::Success>(*this));
  Bus().RemoveEventListener("double_mfzs_ready_fail", Event_CallBack::Of<&IsReadyDouble::Fail>(*this));
  Bus().RemoveEventListener("level_fail_mfzs_ready_success", Event_CallBack::Of<&IsReadyDouble::Success2>(*this));
  Bus().RemoveEventListener("level_fail_mfzs_ready_fail", Event_CallBack::Of<&IsReadyDouble::Fail2>(*this));
}

void IsReadyDouble::Success(void*) { session().ui.isReadyDouble = true; }
void IsReadyDouble::Fail(void*) { session().ui.isReadyDouble = false; }
void IsReadyDouble::Success2(void*) { session().ui.isResur = true; }
void IsReadyDouble::Fail2(void*) { session().ui.isResur = false; }

// ---- OpenAD ----

void OpenAD::Awake() { Bind(GetComponent<engine::Button>(), this, &OpenAD::OnOpenAD); }

// The result is heard only while this object is enabled, so it has to stay shown until the video
// ends for the coins to be doubled.
void OpenAD::OnEnable() {
  Bus().AddEventListener("double_mfzs_video_success", Event_CallBack::Of<&OpenAD::Success>(*this));
  Bus().AddEventListener("double_mfzs_video_fail", Event_CallBack::Of<&OpenAD::Fail>(*this));
}

void OpenAD::OnDisable() {
  Bus().RemoveEventListener("double_mfzs_video_success", Event_CallBack::Of<&OpenAD::Success>(*this));
  Bus().RemoveEventListener("double_mfzs_video_fail", Event_CallBack::Of<&OpenAD::Fail>(*this));
}

void OpenAD::OnOpenAD() {
  ADManager::Instance().OpenAd("double_mfzs");
  if (auto* button = GetComponent<engine::Button>()) button->interactable = false;  // one attempt per battle
}

void OpenAD::Success(void*) { PanelLinks::DoubleCoin("OpenAD"); }
// A failed video only logs; the coins stay as they are.
void OpenAD::Fail(void*) { engine::Debug::Log("看double视频失败"); }

// ---- Control ----

void Control::Awake() {
  Bind(btnWatch.get(), this, &Control::OnWatchResur);
  Bind(btnBack.get(), this, &Control::OnBack);
}

void Control::OnEnable() {
  Bus().AddEventListener("level_fail_mfzs_video_success", Event_CallBack::Of<&Control::Success>(*this));
  Bus().AddEventListener("level_fail_mfzs_video_fail", Event_CallBack::Of<&Control::Fail>(*this));
}

void Control::OnDisable() {
  Bus().RemoveEventListener("level_fail_mfzs_video_success", Event_CallBack::Of<&Control::Success>(*this));
  Bus().RemoveEventListener("level_fail_mfzs_video_fail", Event_CallBack::Of<&Control::Fail>(*this));
}

// Only opens the video; the revival waits for the success event.
void Control::OnWatchResur() { ADManager::Instance().OpenAd("level_fail_mfzs"); }
// Hiding the panel also runs OnDisable, so a video result that arrives later no longer revives the
// player.
void Control::OnBack() { gameObject()->SetActive(false); }

void Control::Success(void*) {
  engine::Debug::Log("观看视频成功，复活");
  PanelLinks::Revive("Control");
}

void Control::Fail(void*) { engine::Debug::Log("看复活视频失败"); }

// ---- Hide, IsFlash ----

void Hide::Update() {
  // Checked every frame with fail first: if both panels are shown, next is hidden. With neither
  // shown, next keeps its last state.
  if (Shown(fail)) Show(next, false);
  else if (Shown(win)) Show(next, true);
}

// Shows F for one second of game time. The count rises only after the wait, so a flash cut short
// by hiding this object is not counted.
engine::Coroutine IsFlash::Load() {
  Show(F, true);
  co_await engine::WaitForSeconds{1.f};
  Show(F, false);
  session().ui.isFlash += 1;
}

}  // namespace game
