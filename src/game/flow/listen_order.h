// Where each flow listener runs among the listeners of its fight event: after every show
// listener (game/show/listen_order.h), lower ranks first.
#pragma once

#include "game/show/listen_order.h"

namespace game::listen_order {

constexpr int kHud = 200;
constexpr int kRoster = 210;
constexpr int kEndless = 220;
constexpr int kMatch = 230;

}  // namespace game::listen_order
