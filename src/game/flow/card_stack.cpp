/*
 * Compares a bit mask of the visible rows with the last one after each frame's updates, and stacks
 * the rows again when it differs.
 */
#include "game/flow/card_stack.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(CardStack, ENGINE_FIELD(CardStack, rows), ENGINE_FIELD(CardStack, top),
                 ENGINE_FIELD(CardStack, spacing), ENGINE_FIELD(CardStack, bottom));

namespace {

// Bit i stands for row i, so rows past the first 64 are ignored; an empty handle counts as hidden.
uint64_t ShownRows(const std::vector<Handle<GameObject>>& rows) {
  uint64_t shown = 0;
  for (size_t i = 0; i < rows.size() && i < 64; ++i)
    if (const GameObject* g = rows[i].get(); g && g->activeInHierarchy()) shown |= uint64_t{1} << i;
  return shown;
}

}  // namespace

// Only a row shown or hidden since the last frame costs a layout.
void CardStack::LateUpdate() {
  if (ShownRows(rows) != shown_) Layout();
}

void CardStack::Layout() {
  shown_ = ShownRows(rows);
  float y = -top;
  bool any = false;
  for (size_t i = 0; i < rows.size() && i < 64; ++i) {
    if (!(shown_ >> i & 1)) continue;
    auto* rt = rows[i].get()->GetComponent<RectTransform>();
    if (!rt) continue;
    rt->anchoredPosition.y = y;
    y -= rt->sizeDelta.y + spacing;
    any = true;
  }
  // Drops the spacing added after the last row: top 10, spacing 5, bottom 20 and rows of 30 and 40
  // end at y -90, giving 90 - 5 + 20 = 105.
  if (auto* card = GetComponent<RectTransform>()) card->sizeDelta.y = (any ? -y - spacing : top) + bottom;
}

}  // namespace game
