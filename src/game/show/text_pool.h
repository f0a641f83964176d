// The pool shared by the floating-text managers: copies made at start, the first hidden one
// taken, placed 0.5 lower per slot index; a text that would still cover one on screen is lifted
// just above it (and above whatever it lands on next), so words never pile up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class RectTransform;
}

namespace game::text_pool {

inline constexpr float kSlotStagger = 0.5f;
// A text's box in world units at the hit text's size (bold, 130 px at 0.0075): per character
// (capitals and digits are wider, as measured in the battle's screenshots) and per line, with a
// small gap between stacked texts and a wider one between texts side by side.
inline constexpr float kCharWidth = 0.6f;
inline constexpr float kCapWidth = 0.76f;
inline constexpr float kSpaceWidth = 0.36f;
inline constexpr float kLineHeight = 1.15f;
inline constexpr float kStackGap = 0.15f;
inline constexpr float kSideGap = 0.4f;

// Half the width of a text's box.
float HalfWidth(std::string_view text);
// The pop lifts the label this far above its object (160 px at 0.0075): the words' box is
// centred there, which matters against boxes that are not texts (the health bars).
inline constexpr float kRise = 1.2f;

// A box in world units that words keep clear of: centre and half sizes.
struct Box {
  float x, y, halfWidth, halfHeight;
};

void Build(engine::Component& owner, const engine::Handle<engine::GameObject>& pref, int maxNum,
           std::vector<engine::Handle<engine::GameObject>>& gos);
// The slot used, or -1 when every text is busy.
int Show(std::vector<engine::Handle<engine::GameObject>>& gos, engine::Vector3 position, std::string_view text);
// A screen element the words keep clear of while it is shown with something on it (the online
// overlay's side labels): its rectangle, through the main camera, counts as a box like a bar.
void KeepOff(engine::Handle<engine::RectTransform> element);

// Lifts any shown hit or coin text that covers one of `boxes` clear of it (and of the other
// texts). Called each frame by what owns the boxes, once they are placed.
void KeepClearOf(const std::vector<Box>& boxes);
// Moves any shown hit or coin text the camera has carried under the HUD band or past a side
// back inside the view (and clear of the others). Called each frame once the camera has moved.
void KeepInView();
// Hides every text shown (the result banner takes the screen).
void HideAll(std::vector<engine::Handle<engine::GameObject>>& gos);

}  // namespace game::text_pool
