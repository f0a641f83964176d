// What both sides of one online round must agree on at its end, from their reports' `net`.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace integration {

inline void ExpectOneRoundEnd(const nlohmann::json& host, const nlohmann::json& join) {
  EXPECT_EQ(host["role"], "host");
  EXPECT_EQ(join["role"], "join");
  ASSERT_TRUE(host["winner"].is_string()) << host.dump();
  EXPECT_EQ(host["winner"], join["winner"]);
  EXPECT_EQ(host["final_frame"], join["final_frame"]);
  EXPECT_EQ(host["final_hash"], join["final_hash"]);
  EXPECT_EQ(host["mismatches"], 0);
  EXPECT_EQ(join["mismatches"], 0);
}

}  // namespace integration
