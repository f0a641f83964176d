/*
 * Counts holders for each pair of layers and touches the physics switch only on the first hold and
 * the last release.
 */
#include "game/fight/layer_switches.h"

#include <array>
#include <utility>

#include "engine/physics/physics2d.h"

namespace game {

namespace {

struct PairState {
  int holds = 0;
  bool wasIgnored = false;
};

// 32 layers, unordered pairs.
std::array<PairState, 32 * 32>& Pairs() {
  // One table for the whole process, like the switches it mirrors.
  static std::array<PairState, 32 * 32> pairs;
  return pairs;
}

PairState* Find(int a, int b) {
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return nullptr;
  // Makes the order of the layers irrelevant: (9, 4) and (4, 9) both use slot 4 * 32 + 9 = 137.
  if (a > b) std::swap(a, b);
  return &Pairs()[a * 32 + b];
}

}  // namespace

void LayerSwitches::Hold(int layer1, int layer2) {
  PairState* p = Find(layer1, layer2);
  if (!p) return;
  if (p->holds++ == 0) {
    // Read only on the first hold; later it would just return this class's own setting.
    p->wasIgnored = engine::Physics2D::GetIgnoreLayerCollision(layer1, layer2);
    engine::Physics2D::IgnoreLayerCollision(layer1, layer2, true);
  }
}

void LayerSwitches::Release(int layer1, int layer2) {
  PairState* p = Find(layer1, layer2);
  if (!p || p->holds == 0) return;
  if (--p->holds == 0 && !p->wasIgnored) engine::Physics2D::IgnoreLayerCollision(layer1, layer2, false);
}

int LayerSwitches::Holds(int layer1, int layer2) {
  const PairState* p = Find(layer1, layer2);
  return p ? p->holds : 0;
}

}  // namespace game
