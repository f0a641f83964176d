/*
 * Rewinds and replays the overlay's fade on request, and can switch the whole object off.
 */
#include "game/show/old_tv_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/tween_alpha.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(OldTVScript, ENGINE_FIELD(OldTVScript, twAl));

void OldTVScript::PlayOldTV() {
  // Counted before the check, so plays rises even without a tween.
  ++plays;
  if (!twAl) return;
  twAl->SetEnabled(true);
  twAl->ResetToBeginning();
  twAl->PlayForward();
}

void OldTVScript::OffOldTV() { gameObject()->SetActive(false); }

}  // namespace game
