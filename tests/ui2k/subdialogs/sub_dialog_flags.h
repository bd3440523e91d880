// How the sub-dialog tests open an item dialog.
#pragma once

#include <cstdint>

namespace tavl::test {

inline constexpr uint32_t kModalDialog = 4;

}  // namespace tavl::test
