// LayerSwitches: the layer-pair collision switches held weapons turn off. The switches are
// global, and several weapons of one side may need the same pair off: a pair comes back on
// only when the last weapon holding it releases it, and then to what it was before.
#pragma once

namespace game {

class LayerSwitches {
 public:
  // Turns collisions between the two layers off, counting the holder.
  static void Hold(int layer1, int layer2);
  // Releases one hold; the last one restores the pair's earlier state.
  static void Release(int layer1, int layer2);
  // Holds on this pair now (tests).
  static int Holds(int layer1, int layer2);
};

}  // namespace game
