// The record the context keeps for each custom paper-size slot.
#pragma once

#include <cstdint>

namespace tavl {

// Slots 0-9 are the user's custom sizes, 10 the device mode's own custom size, 11 the print
// custom size. For slots 10 and 11 displayName holds UTF-16 text of at most 32 characters.
struct FreeSizeRecord {
    char displayName[64];
    char nameWithSize[64];
    char userName[64];
    int32_t width;   // 1/1200 inch
    int32_t length;  // 1/1200 inch
    uint16_t tray;
    uint16_t orientation;
};
static_assert(sizeof(FreeSizeRecord) == 204);

constexpr int kFreeSizeSlotCount = 12;

}  // namespace tavl
