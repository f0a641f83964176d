// Float text both standard libraries agree on: the shortest decimal that reads back as the same
// float, and strict decimal parsing. Stands in for the floating-point std::to_chars and
// std::from_chars, which the browser build's standard library (libc++ 13) does not have.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as exactly f ("0.1", "1e+20"); "nan", "inf", "-inf".
std::string FloatText(float f);

// All of text as a decimal number: an optional '-', digits with at most one '.', and (unless
// fixedOnly) an exponent "e[+-]digits". No spaces, '+', hexadecimal, "inf" or "nan". False
// (out untouched) for anything else or a value out of a double's range.
bool ParseDecimal(std::string_view text, double& out, bool fixedOnly = false);

// FloatText without std::to_chars (what a browser build uses): the fewest %g digits that read back.
std::string FloatTextBySearch(float f);

}  // namespace engine
