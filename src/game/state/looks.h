// The fighter's look from the wardrobe: which colour set and accessory the player owns and
// wears. Colour set 0 is the free default; accessory -1 is none. Owned items are bit masks in
// the preferences, so one purchase (coins, owned, worn) is a single save.
#pragma once

namespace game::looks {

inline constexpr int kMaxItems = 31;  // bits of an owned mask
inline constexpr int kNone = -1;      // no accessory

enum class Kind { Colour, Accessory };

struct Choice {
  int colour = 0;
  int accessory = kNone;
};

bool Owned(Kind kind, int index);
// Marks the item owned in memory (the caller saves).
void SetOwned(Kind kind, int index);
// Marks the item worn in memory (the caller saves); kNone takes the accessory off.
void Wear(Kind kind, int index);
int Worn(Kind kind);
// What the player's fighter wears, given how many colour sets and accessories it has: an index
// out of range or not owned (an edited or damaged file) falls back to the default.
Choice WornLook(int colours, int accessories);

}  // namespace game::looks
