#include "game/fight/damage_tally.h"

#include "engine/data/data_value.h"

namespace game {

engine::DataValue DamageReport() {
  engine::DataValue out = engine::DataValue::Object();
  for (const auto& [fighter, points] : DamageTally::All()) out.Add(fighter, engine::DataValue::Int(points));
  return out;
}

void DamageTally::Add(const std::string& fighter, int points) { points_[fighter] += points; }

int DamageTally::Points(const std::string& fighter) {
  const auto it = points_.find(fighter);
  return it == points_.end() ? 0 : it->second;
}

}  // namespace game
