// Float text: the shortest text reads back as the same float, the browser build's search writes
// the very text std::to_chars does, and decimal parsing takes plain decimals only.
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace engine {
namespace {

// Copies the bit pattern through memcpy, which keeps the conversion within the language rules
// where a pointer cast would not. Any pattern is accepted, so the result may be NaN, infinite or
// subnormal and callers must filter.
float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(FloatText, ShortAndExactForTypicalValues) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {0.6f, "0.6"}, {-2.5f, "-2.5"}, {0.f, "0"}, {100.f, "100"}, {1e20f, "1e+20"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FloatText(c.value), c.text);
    EXPECT_EQ(FloatTextBySearch(c.value), c.text);
  }
  EXPECT_EQ(FloatTextBySearch(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(FloatTextBySearch(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(FloatTextBySearch(std::nanf("")), "nan");
}

TEST(FloatText, EveryKindOfFloatReadsBackAndBothPathsAgree) {
  // The fixed seed gives the same sequence on each run, so a failing value can be reproduced.
  std::mt19937 random(7);
  // The limits of the format, negative zero, and 16777217, which needs 25 significant bits and so
  // is rounded to 16777216 when stored.
  const float edges[] = {std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         -0.f,
                         16777217.f,
                         3.4028235e38f,
                         1.17549435e-38f};
  // An ASSERT here leaves just the lambda, so the loops go on to the next value. The comparison is
  // by value, under which -0 equals 0. The 15 character bound fits the longest form, such as
  // -1.17549435e-38.
  auto check = [](float f) {
    const std::string text = FloatText(f);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    EXPECT_LE(text.size(), 15u) << text;
    ASSERT_EQ(FloatTextBySearch(f), text) << "the browser build writes another text";
  };
  for (float f : edges) check(f);
  for (int i = 0; i < 20000; ++i) {
    const float f = FromBits(random());
    // Random bits also yield infinities and NaNs; a NaN would fail the equality check even if its
    // text were right.
    if (std::isfinite(f)) check(f);
  }
}

TEST(ParseDecimal, PlainDecimalsOnly) {
  // "1e3" stands here twice: it gives 1000 normally and is refused once fixedOnly forbids
  // exponents.
  const struct {
    const char* text;
    bool fixedOnly;
    bool ok;
    double value;
  } cases[] = {
      {"12", false, true, 12},    {"-0.25", false, true, -0.25}, {"3.", false, true, 3},     {".5", false, true, 0.5},
      {"1e3", false, true, 1000}, {"2.5E-1", false, true, 0.25}, {"1e3", true, false, 0},    {"", false, false, 0},
      {"-", false, false, 0},     {".", false, false, 0},        {"+1", false, false, 0},    {" 1", false, false, 0},
      {"1 ", false, false, 0},    {"0x10", false, false, 0},     {"inf", false, false, 0},   {"nan", false, false, 0},
      {"1e", false, false, 0},    {"1e+", false, false, 0},      {"1e999", false, false, 0}, {"1.2.3", false, false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -7, so finding it afterwards shows that out was not written.
    double out = -7;
    EXPECT_EQ(ParseDecimal(c.text, out, c.fixedOnly), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : -7) << '"' << c.text << '"';  // untouched on failure
  }
}

}  // namespace
}  // namespace engine
