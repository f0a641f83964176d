// The wardrobe on the title screen: colour sets and accessories for the player's fighter,
// bought with coins and worn in every mode (FighterLook dresses the fighter from the same
// preferences). WardrobePanel is the panel with its preview figure; WardrobeItem is one tile:
// pressing an owned tile wears it, pressing one the coins cover buys and wears it (coins, owned
// and worn in one save), pressing one they do not cover says so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/state/looks.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class WardrobeItem;

class WardrobePanel : public engine::Component {
 public:
  enum class Result { Worn, Bought, Short };

  engine::Handle<engine::GameObject> titlePanel;                       // shown again on the way back
  engine::Handle<engine::Text> txtCoin;                                // scene
  engine::Handle<engine::Text> txtNote;                                // scene: what the last press did
  std::vector<engine::Color> colours;                                  // scene: by colour set
  std::vector<engine::Handle<engine::Image>> previewBody;              // scene: tinted with the colour
  std::vector<engine::Handle<engine::GameObject>> previewAccessories;  // scene
  std::vector<int> previewAccessoryIndex;                              // scene: which accessory each is
  int accessoryCount = 0;                                              // scene

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void open();
  void close();
  // The press of a tile: wear, buy and wear, or refuse.
  Result Choose(looks::Kind kind, int index, int price, const std::string& name);
  void Refresh();

 private:
  std::vector<engine::Handle<WardrobeItem>> items_;
  bool started_ = false;
};

class WardrobeItem : public engine::Component {
 public:
  std::string kind = "colour";                  // scene: "colour" or "accessory"
  int index = 0;                                // scene: looks::kNone is the accessory tile that takes it off
  int price = 0;                                // scene
  std::string nameUI;                           // scene
  engine::Handle<engine::Button> btn;           // scene
  engine::Handle<engine::Image> face;           // scene: its colour tells worn from not
  engine::Handle<engine::GameObject> priceTag;  // scene: shown while not owned
  engine::Handle<engine::Text> txtState;        // scene: "OWNED" / "WORN"
  engine::Handle<engine::GameObject> coinbz;    // scene: shown a moment when coins are short
  engine::Color colorFace{0.18f, 0.23f, 0.36f, 1};
  engine::Color colorWorn{0.95f, 0.55f, 0.16f, 1};

  void Start() override;
  looks::Kind Kind() const { return kind == "accessory" ? looks::Kind::Accessory : looks::Kind::Colour; }
  bool IsOwned() const;
  bool IsWorn(const looks::Choice& worn) const;
  void Show(const looks::Choice& worn);
  void OnClick();

 private:
  engine::Coroutine FlashShort();
};

}  // namespace game
