/*
 * Builds each report afresh from the session's running tallies, so a reading shows the totals at
 * the moment of the call.
 */
#include "game/dev/tally_reports.h"

#include "engine/data/data_value.h"
#include "game/state/session.h"

namespace game {

engine::DataValue DamageReport() {
  engine::DataValue out = engine::DataValue::Object();
  // With no tallies this loop adds nothing and the report is an empty object, not null.
  for (const auto& [fighter, points] : session().damage.All()) out.Add(fighter, engine::DataValue::Int(points));
  return out;
}

engine::DataValue WeaponReport() {
  using engine::DataValue;
  DataValue out = DataValue::Object();
  out.Add("pickups", DataValue::Int(session().weapons.pickups));
  out.Add("drops", DataValue::Int(session().weapons.drops));
  out.Add("weld_breaks", DataValue::Int(session().weapons.weldBreaks));
  out.Add("shots", DataValue::Int(session().weapons.shots));
  DataValue hits = DataValue::Object();
  // Hits per word go in their own nested object, so a word cannot clash with keys such as "shots".
  for (const auto& [word, n] : session().weapons.AllHits()) hits.Add(word, DataValue::Int(n));
  out.Add("hits", std::move(hits));
  return out;
}

}  // namespace game
