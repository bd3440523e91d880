// The picture resources that the picture tests load and draw.
#pragma once

#include <cstdint>

namespace tavl::test {

inline constexpr uint16_t kPortraitPaper = 6001;

}  // namespace tavl::test
