// Where each show listener runs among the listeners of its fight event (see
// game/fight/event_channel.h): lower ranks first. Show comes before flow (game/flow/listen_order.h):
// the effects of a blow play before the match decides what the blow means.
#pragma once

namespace game::listen_order {

constexpr int kSound = 100;       // FighterDied: the death sound first,
constexpr int kSlowMotion = 110;  // then the slow-down
constexpr int kHitFigure = 120;   // FighterHit: the hit figure first,
constexpr int kHitRing = 130;     // then its ring
constexpr int kHitSmoke = 140;
constexpr int kHitWords = 150;
constexpr int kDeathEffects = 160;
constexpr int kCamera = 170;

}  // namespace game::listen_order
