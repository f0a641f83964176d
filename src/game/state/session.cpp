#include "game/state/session.h"

namespace game {

Session gSession;

}  // namespace game
