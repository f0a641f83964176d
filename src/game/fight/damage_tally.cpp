/*
 * Adds the damage tally to the run report during static initialisation; the callback reads the
 * session's totals when invoked.
 */
#include "game/state/session.h"

#include "app/run_report.h"

namespace game {

namespace {

const bool kInReport = engine::RunReport::AddField("damage", [] {
  engine::DataValue out = engine::DataValue::Object();
  for (const auto& [fighter, points] : session().damage.All()) out.Add(fighter, engine::DataValue::Int(points));
  return out;
});

}  // namespace

}  // namespace game
