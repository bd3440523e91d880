// Operations of other areas that the availability queries call.
#pragma once

#include <cstdint>

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in availability_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// Answers of GetCapabilityValues.
enum : int {
    kCapabilityValuesRead = 0,    // the values are in the buffer (or there are none)
    kCapabilityBufferTooSmall = 1,  // the buffer is null or too small; count says how many there are
    kCapabilityNoMemory = 0xFF,     // the work list cannot be allocated
};

// Device capabilities: the selectable values of a setting into buffer (capacity u32 values), their
// number into count.
int GetCapabilityValues(PrinterContext* context, uint16_t settingId, uint32_t capacity, uint32_t* buffer,
                        uint32_t* count);

}  // namespace tavl
