// Decimal numbers as the numeric edits show them: a value stored times a scale (1, 10, 100, ...)
// shown with as many decimals as the scale has tens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavl {

// The value a text stands for at the scale: a "-" before the first digit makes it negative, other
// characters before it are skipped; the whole digits, then up to as many decimals as the scale has
// tens after a "."; missing decimals count as 0. No digit: 0. A value past 32 bits: 0.
int32_t ParseDecimalText(std::u16string_view text, int32_t scale);
// The value divided by the scale (1 to 10000) as decimal text: 1234 at 100 is "12.34", -5 at 10
// "-0.5", 7 at 1 "7".
std::u16string FormatDecimalValue(int32_t scale, int32_t value);

}  // namespace tavl
