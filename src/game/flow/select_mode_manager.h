// The mode list: SelectModeManager sets up one ButtonMode per mode of the catalogue (stars,
// lock, price), ButtonMode opens or buys its mode, SelectModeScript shows the coins.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/state/ram_mode.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The stars won on a mode's levels 1..levelCount, as stored.
int StarsWonInMode(const std::string& modeKey, int levelCount);

class ButtonMode : public engine::Component {
 public:
  engine::Handle<engine::GameObject> coinBZ;  // flash shown when coins are short
  std::string key;
  engine::Handle<engine::Text> info;  // "stars earned/stars possible"
  int numStarActive = 0;
  engine::Handle<engine::Button> bttnMode, bttnUnlock;
  engine::Handle<engine::Text> txtPriceUnlock;
  engine::Handle<engine::GameObject> imgUnlock;
  int priceUnlock = 0;
  std::vector<engine::Color> colors;  // 0: an open mode's title, 1: a locked one
  bool unlocked = false;
  engine::Handle<engine::Text> txtTitle;
  engine::Handle<engine::Image> imageMap;
  int maxLevel = 0;
  std::string nameUI;
  MODEINFO CURmodeInfo;

  void Awake() override;
  void _SETUP(const MODEINFO& record);
  int getTotalNumStarMode(int levelCount);
  void SetStatus(bool open);
  void OnClickButton();
  void onClick_bttnUnlock();
  // Pays the price and opens the mode (after the player said yes); false when short of coins.
  bool Buy();
  // The refusal's own button: hides it before its 2 s are up.
  void DismissCoinBZ();
  bool checkUnlocked() const;

 private:
  engine::Coroutine FlashCoinBZ();
  int flashes_ = 0;  // the refusal shown last; an older one's timer leaves it up
  void TitleColour(int entry);
};

class SelectModeManager : public engine::Component {
 public:
  static inline engine::Handle<SelectModeManager> Instance;

  std::vector<engine::Handle<ButtonMode>> bttnMode;
  std::vector<MODEINFO> modeINFO;  // filled from the catalogue prefab when empty
  std::string catalogue = "ModeCatalogue";
  // scene: the purchase question ("Unlock Blade Arena for 500?" and the balance) and the
  // celebration of an unlock
  engine::Handle<engine::GameObject> buyPanel, celebratePanel;
  engine::Handle<engine::Text> buyQuestion, buyBalance, celebrateText;

  // Asks before a mode's price is paid.
  void AskToBuy(ButtonMode* mode);
  void ConfirmBuy();
  void CancelBuy();
  void CloseCelebration();
  // The celebration's PLAY: the mode just opened, its level list.
  void PlayCelebrated();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  MODEINFO GetInfoMode(const std::string& key) const;
  std::string GetKeyNextMode(const std::string& key) const { return GetInfoMode(key).keyNext; }

 private:
  engine::Handle<ButtonMode> asking_, celebrated_;
};

class SelectModeScript : public engine::Component {
 public:
  static inline engine::Handle<SelectModeScript> Instance;
  engine::Handle<engine::Text> txtCoin;

  void OnEnable() override;
  void Start() override;
  void setCoin(int n);
};

}  // namespace game
