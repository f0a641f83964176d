#include "game/dev/dev_registration.h"

#include "engine/core/component_registry.h"
#include "engine/data/data_value.h"
#include "game/dev/battle_run.h"
#include "game/dev/tally_reports.h"
#include "game/flow/online/online_session.h"

namespace game {

// Each type's fields are declared beside its class (ENGINE_COMPONENT in its .cpp).
void RegisterDevComponents(engine::ComponentRegistry& registry) {
  // arena_auto_start.cpp
  ENGINE_ADD_COMPONENT(registry, ArenaAutoStart);
  // hit_showcase.cpp
  ENGINE_ADD_COMPONENT(registry, HitShowcase);
}

std::vector<NamedReading> ReportFields() {
  std::vector<NamedReading> fields;
  AddBattleReportFields(fields);
  fields.push_back({"damage", DamageReport});
  fields.push_back({"weapons", WeaponReport});
  // Online play's link and lockstep figures; null in a run that plays on one machine.
  fields.push_back({"net", [] {
                      const OnlineSession* online = OnlineSession::Current();
                      return online ? online->Report() : engine::DataValue::Null();
                    }});
  return fields;
}

std::vector<NamedReading> TimelineFields() {
  // "battles": the looping bot's battles ended so far (null without it): memory per battle.
  return {{"fighters", TimelineFighters}, {"battles", [] {
                                             const AutoplayFlow* flow = AutoplayFlow::Instance.get();
                                             return flow && flow->loop ? engine::DataValue::Int(flow->battlesEnded)
                                                                       : engine::DataValue::Null();
                                           }}};
}

}  // namespace game
