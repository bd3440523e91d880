// The custom paper-size slots and the paper code each one stands for.
#pragma once

#include <cstdint>

#include "common/settings/free_size_record.h"

namespace tavl {

// One row: a slot of the context's FreeSizeRecords and its paper code.
struct FreeSizeSlot {
    uint16_t slot;
    uint16_t paperCode;
};

// Slots 0-9 are the user's custom sizes (papers 384-393).
constexpr int kUserFreeSizeCount = 10;
constexpr uint16_t kFirstUserPaperCode = 384;
constexpr uint16_t kLastUserPaperCode = 393;
// Slot 10: the device mode's own custom size (DMPAPER_USER); slot 11: the print custom size.
constexpr uint16_t kDevModeCustomPaperCode = 256;
constexpr uint16_t kPrintCustomPaperCode = 448;

// kFreeSizeSlotCount rows in slot order, then a row of zeros.
const FreeSizeSlot* GetFreeSizeSlotTable();

}  // namespace tavl
