#include "game/fight/damage_tally.h"

#include "app/run_report.h"

namespace game {

namespace {

const bool kInReport = engine::RunReport::AddField("damage", [] {
  engine::DataValue out = engine::DataValue::Object();
  for (const auto& [fighter, points] : DamageTally::All()) out.Add(fighter, engine::DataValue::Int(points));
  return out;
});

}  // namespace

void DamageTally::Add(const std::string& fighter, int points) { points_[fighter] += points; }

int DamageTally::Points(const std::string& fighter) {
  const auto it = points_.find(fighter);
  return it == points_.end() ? 0 : it->second;
}

}  // namespace game
