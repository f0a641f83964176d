/*
 * Sells and applies colours and accessories. A press on a WardrobeItem goes up to its parent
 * WardrobePanel, whose Choose charges the wallet if needed, records the look and calls Refresh.
 * Refresh then pushes the balance and the worn look to the texts, the preview and the items
 * collected in OnEnable. The item uses the returned Result only to flash its mark when the coins
 * fall short.
 */
#include "game/flow/wardrobe.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/menu_button.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(WardrobePanel, ENGINE_FIELD(WardrobePanel, titlePanel), ENGINE_FIELD(WardrobePanel, txtCoin),
                 ENGINE_FIELD(WardrobePanel, txtNote), ENGINE_FIELD(WardrobePanel, colours),
                 ENGINE_FIELD(WardrobePanel, previewBody), ENGINE_FIELD(WardrobePanel, previewAccessories),
                 ENGINE_FIELD(WardrobePanel, previewAccessoryIndex), ENGINE_FIELD(WardrobePanel, accessoryCount));
ENGINE_COMPONENT(WardrobeItem, ENGINE_FIELD(WardrobeItem, kind), ENGINE_FIELD(WardrobeItem, index),
                 ENGINE_FIELD(WardrobeItem, price), ENGINE_FIELD(WardrobeItem, nameUI), ENGINE_FIELD(WardrobeItem, btn),
                 ENGINE_FIELD(WardrobeItem, face), ENGINE_FIELD(WardrobeItem, priceTag),
                 ENGINE_FIELD(WardrobeItem, txtState), ENGINE_FIELD(WardrobeItem, coinbz),
                 ENGINE_FIELD(WardrobeItem, colorFace), ENGINE_FIELD(WardrobeItem, colorWorn));

// The menu buttons' calls into WardrobePanel (MenuButton).
void DeclareWardrobeMenuCalls() {
  MenuButton::RegisterAll<WardrobePanel>("WardrobePanel",
                                         {MENU_CALL(WardrobePanel, open), MENU_CALL(WardrobePanel, close)});
}

void WardrobePanel::Start() {
  // Awake with the scene like every menu panel, then out of sight until opened.
  if (!started_) gameObject()->SetActive(false);
  started_ = true;
}

void WardrobePanel::OnEnable() {
  // Collected afresh on each opening, inactive children included; without the clear, items would
  // be listed again every time.
  items_.clear();
  for (WardrobeItem* item : GetComponentsInChildren<WardrobeItem>(true)) items_.emplace_back(item);
  if (txtNote) txtNote->text = "";
  Refresh();
}

void WardrobePanel::Update() {
  if (!Input::BackPressed()) return;
  // The press is used up before close() brings the title panel back, so that it does not also
  // count as a back press there.
  Input::UseBackPress();
  close();
}

void WardrobePanel::open() {
  if (GameObject* title = titlePanel.get()) title->SetActive(false);
  // Start may run only after this first opening, and would hide the panel again if the flag were
  // not already set.
  started_ = true;
  gameObject()->SetActive(true);
}

void WardrobePanel::close() {
  gameObject()->SetActive(false);
  if (GameObject* title = titlePanel.get()) title->SetActive(true);
}

// Something already owned, or the empty accessory, is put on without charge. Otherwise the price
// is checked against the freshly read balance: 500 coins buy an item at 500 and leave 0, while 499
// return Short before anything is written.
WardrobePanel::Result WardrobePanel::Choose(looks::Kind kind, int index, int price, const std::string& name) {
  Result result = Result::Worn;
  const bool free = kind == looks::Kind::Accessory && index == looks::kNone;
  if (!free && !looks::Owned(kind, index)) {
    session().wallet.GetCoin();
    if (session().wallet.coin < price) {
      if (txtNote) txtNote->text = "Not enough coins for " + name;
      return Result::Short;
    }
    // Paid, owned and worn reach the file in one save: a kill never keeps half a purchase.
    session().wallet.coin -= price;
    PlayerPrefs::SetInt(keys::Coin, session().wallet.coin);
    looks::SetOwned(kind, index);
    result = Result::Bought;
  }
  looks::Wear(kind, index);
  PlayerPrefs::Save();
  if (txtNote) txtNote->text = (result == Result::Bought ? "Bought: " : "Wearing: ") + name;
  Refresh();
  return result;
}

void WardrobePanel::Refresh() {
  session().wallet.GetCoin();
  if (txtCoin) txtCoin->text = std::to_string(session().wallet.coin);
  // The sizes are passed in because worn.colour is used below as a direct index into colours.
  const looks::Choice worn = looks::WornLook(static_cast<int>(colours.size()), accessoryCount);
  if (!colours.empty())
    for (auto& part : previewBody)
      if (Image* img = part.get()) img->color = colours[worn.colour];
  // The two lists run in parallel, one giving the accessory number of the object in the other, so
  // the loop ends with the shorter. Several objects may carry the same number and appear together.
  for (size_t i = 0; i < previewAccessories.size() && i < previewAccessoryIndex.size(); ++i)
    if (GameObject* a = previewAccessories[i].get()) a->SetActive(previewAccessoryIndex[i] == worn.accessory);
  for (auto& item : items_)
    if (item) item->Show(worn);
}

void WardrobeItem::Start() {
  // The listener holds a handle and tests it, so a press arriving after the item is gone does
  // nothing.
  Handle<WardrobeItem> self(this);
  if (btn)
    btn->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
}

// The empty accessory counts as owned without a record, matching the free case in Choose, so it
// never shows a price.
bool WardrobeItem::IsOwned() const {
  return (Kind() == looks::Kind::Accessory && index == looks::kNone) || looks::Owned(Kind(), index);
}

bool WardrobeItem::IsWorn(const looks::Choice& c) const {
  return Kind() == looks::Kind::Colour ? c.colour == index : c.accessory == index;
}

// The price tag and the state text exclude each other: an unowned item shows its price, an owned
// one shows WORN or OWNED.
void WardrobeItem::Show(const looks::Choice& choice) {
  const bool owned = IsOwned(), worn = IsWorn(choice);
  if (face) face->color = worn ? colorWorn : colorFace;
  if (priceTag) priceTag->SetActive(!owned);
  if (txtState) {
    txtState->gameObject()->SetActive(owned);
    txtState->text = worn ? "WORN" : "OWNED";
  }
}

void WardrobeItem::OnClick() {
  WardrobePanel* panel = GetComponentInParent<WardrobePanel>();
  if (!panel) return;
  if (panel->Choose(Kind(), index, price, nameUI) == WardrobePanel::Result::Short) StartCoroutine(FlashShort());
}

Coroutine WardrobeItem::FlashShort() {
  if (coinbz) coinbz->SetActive(true);
  // Real time, so the mark also goes away while game time is paused. The handle is tested again
  // afterwards because its object may have gone during the wait.
  co_await WaitForSecondsRealtime{0.6f};
  if (coinbz) coinbz->SetActive(false);
}

}  // namespace game
