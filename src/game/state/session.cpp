#include "game/state/session.h"

namespace game {

Session& session() {
  static Session s;
  return s;
}

}  // namespace game
