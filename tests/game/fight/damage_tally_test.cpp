// The run report's "damage" field: points by hurt fighter, as the limbs dealt them.
#include <gtest/gtest.h>

#include "game/fight/damage_tally.h"
#include "app/run_report.h"
#include "engine/core/world.h"

namespace {

using namespace engine;
using game::DamageTally;

TEST(DamageTally, AddsUpByFighterAndShowsInTheRunReport) {
  World world;
  DamageTally::Clear();
  DamageTally::Add("Player", 1);
  DamageTally::Add("Enemy1", 2);
  DamageTally::Add("Player", 2);
  EXPECT_EQ(DamageTally::Points("Player"), 3);
  EXPECT_EQ(DamageTally::Points("Enemy2"), 0);

  const DataValue report = RunReport::Build({});
  const DataValue* damage = report.Find("damage");
  ASSERT_NE(damage, nullptr);
  ASSERT_TRUE(damage->isObject());
  ASSERT_NE(damage->Find("Player"), nullptr);
  EXPECT_EQ(damage->Find("Player")->asInt(), 3);
  EXPECT_EQ(damage->Find("Enemy1")->asInt(), 2);
  DamageTally::Clear();
  EXPECT_EQ(RunReport::Build({}).Find("damage")->size(), 0u);
}

}  // namespace
