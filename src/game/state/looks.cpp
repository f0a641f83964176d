/*
 * Keeps the wardrobe in four integer preferences, an owned mask and a worn index for each kind.
 * The setters check neither purchase nor ownership; WornLook does the checking when the look is
 * read.
 */
#include "game/state/looks.h"

#include "engine/prefs/player_prefs.h"
#include "game/state/pref_keys.h"

namespace game::looks {

using engine::PlayerPrefs;

namespace {

const char* OwnedKey(Kind kind) { return kind == Kind::Colour ? keys::LooksColours : keys::LooksAccessories; }
const char* WornKey(Kind kind) { return kind == Kind::Colour ? keys::LookColour : keys::LookAccessory; }

}  // namespace

bool Owned(Kind kind, int index) {
  // The default colour needs no bit in the mask, so it counts as owned even with nothing stored.
  if (kind == Kind::Colour && index == 0) return true;
  if (index < 0 || index >= kMaxItems) return false;
  // A mask of 5 (binary 101) means items 0 and 2 are owned.
  return (static_cast<unsigned>(PlayerPrefs::GetInt(OwnedKey(kind))) >> index) & 1u;
}

void SetOwned(Kind kind, int index) {
  if (index < 0 || index >= kMaxItems) return;
  const unsigned mask = static_cast<unsigned>(PlayerPrefs::GetInt(OwnedKey(kind))) | (1u << index);
  PlayerPrefs::SetInt(OwnedKey(kind), static_cast<int>(mask));
}

void Wear(Kind kind, int index) {
  // The file keeps accessory + 1, so a missing key (0) means none.
  PlayerPrefs::SetInt(WornKey(kind), kind == Kind::Accessory ? index + 1 : index);
}

int Worn(Kind kind) {
  const int v = PlayerPrefs::GetInt(WornKey(kind));
  return kind == Kind::Accessory ? v - 1 : v;
}

// Colour and accessory are checked separately, so a bad one falls back without losing the other.
Choice WornLook(int colours, int accessories) {
  Choice c;
  const int colour = Worn(Kind::Colour);
  if (colour >= 0 && colour < colours && Owned(Kind::Colour, colour)) c.colour = colour;
  const int accessory = Worn(Kind::Accessory);
  if (accessory >= 0 && accessory < accessories && Owned(Kind::Accessory, accessory)) c.accessory = accessory;
  return c;
}

}  // namespace game::looks
