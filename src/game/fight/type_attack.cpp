/*
 * Gives each kind of blow its word and registers the component that carries the kind.
 */
#include "game/fight/type_attack.h"

#include "engine/core/component_registry.h"

// Matched by position: value 10 is "BULLET", which onSpikes compares as text.
ENGINE_ENUM(game::TYPE_ATTACK, "KICK", "PUNCH", "STICK", "SWORD", "DAGGER", "BATON", "GLOVES", "NUNCHAKU", "SPIKES",
            "PISTOL", "BULLET", "MAC10", "AXE", "BUTT", "bounce");

namespace game {

ENGINE_COMPONENT(TypeAttack, ENGINE_FIELD(TypeAttack, typeAttack));

const std::string& TypeAttackName(TYPE_ATTACK type) {
  static const std::string unknown = "?";
  const auto& names = engine::EnumTraits<TYPE_ATTACK>::info().names;
  const int i = static_cast<int>(type);
  // 14 gives "bounce"; -1 or 15 gives "?".
  return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : unknown;
}

}  // namespace game
