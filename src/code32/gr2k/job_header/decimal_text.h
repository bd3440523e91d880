// Decimal text of the values the job header writes.
#pragma once

#include <cstdint>
#include <string>

namespace tavl::gr {

// The 32-bit result of unsigned arithmetic written as a signed decimal, as the device reads it.
inline std::string DecimalText(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

}  // namespace tavl::gr
