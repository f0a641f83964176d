#include "game/fight/weapon_tally.h"

#include "engine/data/data_value.h"

namespace game {

engine::DataValue WeaponReport() {
  using engine::DataValue;
  DataValue out = DataValue::Object();
  out.Add("pickups", DataValue::Int(WeaponTally::pickups));
  out.Add("drops", DataValue::Int(WeaponTally::drops));
  out.Add("weld_breaks", DataValue::Int(WeaponTally::weldBreaks));
  out.Add("shots", DataValue::Int(WeaponTally::shots));
  DataValue hits = DataValue::Object();
  for (const auto& [word, n] : WeaponTally::AllHits()) hits.Add(word, DataValue::Int(n));
  out.Add("hits", std::move(hits));
  return out;
}

int WeaponTally::Hits(const std::string& word) {
  auto it = hits_.find(word);
  return it == hits_.end() ? 0 : it->second;
}

}  // namespace game
