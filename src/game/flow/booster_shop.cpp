/*
 * Sells boosters for coins and plays the purchase banner. Item_Booster checks the session wallet,
 * takes the price, refreshes the balance and banner through its parent Booster_Item, then stores
 * the new count. The banner restarts on each purchase and hides its panel when the clip ends.
 */
#include "game/flow/booster_shop.h"

#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(EventAnimBuyCompleted, ENGINE_FIELD(EventAnimBuyCompleted, txtTitle),
                 ENGINE_FIELD(EventAnimBuyCompleted, anim), ENGINE_FIELD(EventAnimBuyCompleted, panel));
ENGINE_METHODS(EventAnimBuyCompleted, ENGINE_METHOD(EventAnimBuyCompleted, disableAnim));
ENGINE_COMPONENT(EventAnimBasic);
ENGINE_METHODS(EventAnimBasic, ENGINE_METHOD(EventAnimBasic, disableGo),
               ENGINE_METHOD(EventAnimBasic, disableGoParent));
ENGINE_COMPONENT(Booster_Item, ENGINE_FIELD(Booster_Item, txtCoin), ENGINE_FIELD(Booster_Item, eventbuy));
// value and booster_item are not listed because OnEnable and Start fill them at run time.
ENGINE_COMPONENT(Item_Booster, ENGINE_FIELD(Item_Booster, coinbz), ENGINE_FIELD(Item_Booster, txtValue),
                 ENGINE_FIELD(Item_Booster, key_Booster), ENGINE_FIELD(Item_Booster, keyUI),
                 ENGINE_FIELD(Item_Booster, price), ENGINE_FIELD(Item_Booster, btnBuy));

void EventAnimBuyCompleted::Start() { gameObject()->SetActive(false); }

// Undoes disableAnim by enabling the animator again, and Rebind rewinds it, so a purchase made
// while the banner is playing starts it over. Setting running_ lets Update watch for the end.
void EventAnimBuyCompleted::Replay(const std::string& title) {
  gameObject()->SetActive(true);
  if (anim) {
    anim->SetEnabled(true);
    anim->Rebind();
  }
  if (txtTitle) txtTitle->text = title;
  running_ = true;
}

void EventAnimBuyCompleted::setText(const std::string& name) { Replay(name + " +1"); }
void EventAnimBuyCompleted::setTextCoin(const std::string& text) { Replay(text); }

// Our animator has no events: the end of its clip is noticed here instead.
void EventAnimBuyCompleted::Update() {
  // running_ limits the hiding to once per replay; without an animator the banner ends at the next
  // Update.
  if (running_ && (!anim || !anim->isPlaying())) disableAnim();
}

void EventAnimBuyCompleted::disableAnim() {
  running_ = false;
  if (anim) anim->SetEnabled(false);
  if (panel) panel->SetActive(false);
}

void EventAnimBasic::disableGo() { gameObject()->SetActive(false); }

void EventAnimBasic::disableGoParent() {
  // A root object has no parent, and then nothing is hidden.
  if (Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

// The text is read from wallet.coin after GetCoin, so keep that order.
void Booster_Item::OnEnable() {
  session().wallet.GetCoin();
  if (txtCoin) txtCoin->text = std::to_string(session().wallet.coin);
}

void Item_Booster::Start() {
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnClickBuy(); });
  // Without a Booster_Item above it the purchase still goes through, just without the banner and
  // balance text.
  booster_item = GetComponentInParent<Booster_Item>();
}

// Rereads the saved count each time the item is shown, since battles spend the same boosters.
void Item_Booster::OnEnable() {
  value = PlayerPrefs::GetInt(key_Booster);
  setValueText(value);
}

void Item_Booster::setValueText(int v) {
  if (txtValue) txtValue->text = "X " + std::to_string(v);
}

void Item_Booster::OnClickBuy() {
  // A balance equal to the price is enough: 100 coins buy a 100-coin item and leave 0, while 99
  // show the notice.
  if (session().wallet.coin < price) {
    Debug::Log("Khong du tien");
    StartCoroutine(LoadCoinBZ());
    return;
  }
  // The price is saved with the booster (UpdateBooster): never paid without it.
  session().wallet.Add(-static_cast<long long>(price));
  PlayerPrefs::SetInt(keys::Coin, session().wallet.coin);
  if (booster_item) {
    if (booster_item->txtCoin) booster_item->txtCoin->text = std::to_string(session().wallet.coin);
    if (booster_item->eventbuy) booster_item->eventbuy->setText(keyUI);
  }
  UpdateBooster();
}

// Its Save also covers the coin balance that OnClickBuy set just before, so it must stay the last
// step of a purchase.
void Item_Booster::UpdateBooster() {
  value = CoinManager::SaturatingAdd(value, 1);
  PlayerPrefs::SetInt(key_Booster, value);
  PlayerPrefs::Save();
  setValueText(value);
}

Coroutine Item_Booster::LoadCoinBZ() {
  if (coinbz) coinbz->SetActive(true);
  co_await WaitForSeconds{0.5f};
  // Checked again because the handle may have emptied during the wait.
  if (coinbz) coinbz->SetActive(false);
}

}  // namespace game
