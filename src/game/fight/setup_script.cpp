#include "game/fight/setup_script.h"

#include "engine/core/component_registry.h"

namespace game {

RAGBRAWL_COMPONENT(SetupScript, RAGBRAWL_FIELD(SetupScript, colorNormal), RAGBRAWL_FIELD(SetupScript, colorHit),
                   RAGBRAWL_FIELD(SetupScript, coloHitA), RAGBRAWL_FIELD(SetupScript, nameLayer_body),
                   RAGBRAWL_FIELD(SetupScript, timedelay), RAGBRAWL_FIELD(SetupScript, fix_nameOfLayer),
                   RAGBRAWL_FIELD(SetupScript, autoAttack), RAGBRAWL_FIELD(SetupScript, ratioAttack));

}  // namespace game
