// The format of a value text: printf-like with one integer conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavl {

// The format with its first %d, %i, %u, %x or %X (flags "-", "0", "+", a width up to 64, length
// letters ignored) replaced by the value and "%%" by "%"; other conversions stay as written.
std::u16string FormatValueText(std::u16string_view format, int64_t value);

}  // namespace tavl
