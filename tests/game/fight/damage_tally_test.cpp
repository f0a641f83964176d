// The run report's "damage" field: points by hurt fighter, as the limbs dealt them.
#include <gtest/gtest.h>

#include "app/run_report.h"
#include "engine/core/world.h"
#include "game/state/session.h"

namespace {

using namespace engine;
using game::DamageTally;
using game::session;

TEST(DamageTally, AddsUpByFighterAndShowsInTheRunReport) {
  World world;
  // The session outlives a single test, so the tally is emptied here and again at the end.
  session().damage = {};
  session().damage.Add("Player", 1);
  session().damage.Add("Enemy1", 2);
  session().damage.Add("Player", 2);
  EXPECT_EQ(session().damage.Points("Player"), 3);
  // A fighter never hurt reads as 0 rather than failing.
  EXPECT_EQ(session().damage.Points("Enemy2"), 0);

  const DataValue report = app::RunReport::Build({});
  const DataValue* damage = report.Find("damage");
  ASSERT_NE(damage, nullptr);
  ASSERT_TRUE(damage->isObject());
  ASSERT_NE(damage->Find("Player"), nullptr);
  EXPECT_EQ(damage->Find("Player")->asInt(), 3);
  EXPECT_EQ(damage->Find("Enemy1")->asInt(), 2);
  session().damage = {};
  // An empty tally still yields a "damage" object, with no entries, so readers of the report can
  // count on the field.
  EXPECT_EQ(app::RunReport::Build({}).Find("damage")->size(), 0u);
}

}  // namespace
