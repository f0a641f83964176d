/*
 * Reparents this object between the root and head that Start looks up.
 */
#include "game/fight/auto_check_out.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace game {

ENGINE_COMPONENT(AutoCheckOut);

void AutoCheckOut::Start() {
  // Must be read before the first move to the head; afterwards parent() would return the head, not
  // the root.
  _parent = transform()->parent();
  headPlayer = _parent ? _parent->Find("HeadPlayer") : nullptr;
}

void AutoCheckOut::_findParentHead() {
  if (!headPlayer) return;
  transform()->SetParent(headPlayer);
  transform()->SetLocalPosition({0, 0, 0});
}

void AutoCheckOut::findParentPlayer() {
  if (!_parent) return;
  transform()->SetParent(_parent);
  transform()->SetLocalPosition({0, -2.71f, 0});
}

}  // namespace game
