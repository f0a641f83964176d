/*
 * Checks that an override replaces today's date, that a later override replaces an earlier one,
 * and that clearing it brings back the system's local date.
 */
#include "engine/time/local_date.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

Date SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900: December 1999 arrives as 11 and 99.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

class LocalDateTest : public ::testing::Test {
 protected:
  // Runs after a failed check too, so a pinned date can't leak into later tests.
  void TearDown() override { LocalDate::ClearOverride(); }
};

TEST_F(LocalDateTest, OverridePinsTodayUntilCleared) {
  const Date pinned{.day = 31, .month = 12, .year = 1999};
  LocalDate::SetOverride(pinned);
  EXPECT_EQ(LocalDate::Today(), pinned);
  LocalDate::SetOverride({.day = 1, .month = 1, .year = 2000});
  EXPECT_EQ(LocalDate::Today(), (Date{1, 1, 2000}));

  // Read before the clear, so that Today() falls between two readings of the system clock.
  const Date before = SystemToday();
  LocalDate::ClearOverride();
  const Date today = LocalDate::Today();
  EXPECT_TRUE(today == before || today == SystemToday());  // midnight may pass in between
}

}  // namespace
}  // namespace engine
