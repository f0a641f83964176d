/*
 * Registers the "weapons" field of the run report, built from the session's tally.
 */
#include "game/state/session.h"

#include "app/run_report.h"

namespace game {

namespace {

// Registration happens during static initialisation; the counters are read only when the callback
// runs, so the report gets their values at that moment.
const bool kInReport = engine::RunReport::AddField("weapons", [] {
  using engine::DataValue;
  DataValue out = DataValue::Object();
  out.Add("pickups", DataValue::Int(session().weapons.pickups));
  out.Add("drops", DataValue::Int(session().weapons.drops));
  out.Add("weld_breaks", DataValue::Int(session().weapons.weldBreaks));
  out.Add("shots", DataValue::Int(session().weapons.shots));
  DataValue hits = DataValue::Object();
  for (const auto& [word, n] : session().weapons.AllHits()) hits.Add(word, DataValue::Int(n));
  out.Add("hits", std::move(hits));
  return out;
});

}  // namespace

}  // namespace game
