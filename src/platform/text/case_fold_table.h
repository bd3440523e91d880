// The table behind WideFoldCase: the simple case pairs of the Basic Multilingual Plane as
// non-overlapping rows sorted by start.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::platform {

// Every stride-th character from start to end folds to itself plus delta; with a stride of 2 the
// characters between fold to themselves.
struct CaseFoldRange {
    uint16_t start;
    uint16_t end;
    uint8_t stride;
    int32_t delta;
};

extern const CaseFoldRange kCaseFoldRanges[];
extern const size_t kCaseFoldRangeCount;

}  // namespace tavl::platform
