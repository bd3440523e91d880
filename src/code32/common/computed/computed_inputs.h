// Reading the settings the computed settings depend on, through rows cached per context.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The stored value of an input setting. The first read of a cached input looks its row up by id
// and keeps it in the context's work area; later reads use the row directly. Ids outside the
// cached set, and contexts without a work area, are read by id every time.
LONG_PTR ReadComputedInput(PrinterContext* context, uint16_t id);
// Whether the input setting is non-zero.
inline bool IsComputedInputSet(PrinterContext* context, uint16_t id) { return ReadComputedInput(context, id) != 0; }
// Whether a setting value is one of the listed values.
inline bool IsOneOf(LONG_PTR value, std::initializer_list<LONG_PTR> list) {
    for (LONG_PTR member : list) {
        if (member == value) return true;
    }
    return false;
}

}  // namespace tavl
