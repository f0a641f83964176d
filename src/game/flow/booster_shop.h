// The menu's booster shop: Item_Booster buys one booster of a kind with coins, Booster_Item is
// the shop panel with the balance and the purchase banner (EventAnimBuyCompleted).
// EventAnimBasic hides objects at the end of their animations.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Booster_Item;

class EventAnimBuyCompleted : public engine::Component {
 public:
  engine::Handle<engine::Text> txtTitle;     // scene
  engine::Handle<engine::Animator> anim;     // scene
  engine::Handle<engine::GameObject> panel;  // scene: hidden when the animation ends

  void Start() override;
  void Update() override;
  void setText(const std::string& name);
  void setTextCoin(const std::string& text);
  void disableAnim();

 private:
  void Replay(const std::string& title);
  bool running_ = false;
};

class EventAnimBasic : public engine::Component {
 public:
  void disableGo();
  void disableGoParent();
};

class Booster_Item : public engine::Component {
 public:
  engine::Handle<engine::Text> txtCoin;            // scene
  engine::Handle<EventAnimBuyCompleted> eventbuy;  // scene
  void OnEnable() override;
};

class Item_Booster : public engine::Component {
 public:
  engine::Handle<engine::GameObject> coinbz;  // scene: shown when coins are short
  engine::Handle<engine::Text> txtValue;      // scene
  std::string key_Booster;                    // scene: the booster count key
  std::string keyUI;                          // scene: the name in the purchase banner
  int price = 0;                              // scene
  int value = 0;
  engine::Handle<engine::Button> btnBuy;  // scene
  engine::Handle<Booster_Item> booster_item;

  void Start() override;
  void OnEnable() override;
  void OnClickBuy();
  void UpdateBooster();
  void setValueText(int v);
  bool BuyCompleted(int coin) const { return coin >= price; }

 private:
  engine::Coroutine LoadCoinBZ();
};

}  // namespace game
