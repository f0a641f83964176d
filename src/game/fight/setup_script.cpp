/*
 * Registers the eight settings of SetupScript and holds no logic; a setting added to the class
 * needs its own ENGINE_FIELD entry in this list.
 */
#include "game/fight/setup_script.h"

#include "engine/core/component_registry.h"

namespace game {

ENGINE_COMPONENT(SetupScript, ENGINE_FIELD(SetupScript, colorNormal), ENGINE_FIELD(SetupScript, colorHit),
                 ENGINE_FIELD(SetupScript, coloHitA), ENGINE_FIELD(SetupScript, nameLayer_body),
                 ENGINE_FIELD(SetupScript, timedelay), ENGINE_FIELD(SetupScript, fix_nameOfLayer),
                 ENGINE_FIELD(SetupScript, autoAttack), ENGINE_FIELD(SetupScript, ratioAttack));

}  // namespace game
