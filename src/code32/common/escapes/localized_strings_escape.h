// The payload of the localized-strings escape (122) the user interface sends the renderer at the start of each
// document: a table of rows, one per option value of the page-form setting that prints them, ended by
// a row whose option value is 0. Both sides read and write this one layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// One row, 526 bytes little-endian, the same in the escape's payload and in the renderer's table.
struct LocalizedStringRow {
    uint16_t optionValue;  // 0 marks the end row
    uint16_t stringId;     // string of the language resource DLL
    WCHAR text[261];       // at most 260 characters and a terminator
};
static_assert(sizeof(LocalizedStringRow) == 526);
static_assert(offsetof(LocalizedStringRow, text) == 4);

}  // namespace tavl
