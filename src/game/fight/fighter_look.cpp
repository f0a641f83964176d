/*
 * Dresses the fighter on waking from a single worn choice: the colour goes to SetupScript's
 * colorNormal, and the accessory is picked by switching the listed objects on or off.
 */
#include "game/fight/fighter_look.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "game/fight/setup_script.h"
#include "game/state/looks.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(FighterLook, ENGINE_FIELD(FighterLook, colours), ENGINE_FIELD(FighterLook, accessories));

void FighterLook::Awake() {
  const looks::Choice worn = looks::WornLook(static_cast<int>(colours.size()), static_cast<int>(accessories.size()));
  if (!colours.empty())
    if (auto* setup = GetComponent<SetupScript>()) setup->colorNormal = colours[worn.colour];
  // An index matching no entry, such as -1, switches the whole list off.
  for (size_t i = 0; i < accessories.size(); ++i)
    if (GameObject* a = accessories[i].get()) a->SetActive(static_cast<int>(i) == worn.accessory);
}

}  // namespace game
