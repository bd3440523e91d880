// The font lists of the compiled model, copied into rows the caller owns.
#pragma once

#include <cstdint>

#include "common/settings/font_list_handles.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// One device or option font: its id and name.
struct DeviceFontRow {
    uint32_t fontId;
    WCHAR name[32];
};
static_assert(sizeof(DeviceFontRow) == kDeviceFontRowBytes);

// One font substitution: a TrueType face and the device font that replaces it.
struct FontSubstitutionRow {
    WCHAR trueTypeFace[32];
    WCHAR deviceFont[32];
};
static_assert(sizeof(FontSubstitutionRow) == kFontSubstitutionRowBytes);

// The model's device fonts (option fonts: its cartridge fonts) as rows in a fresh block the caller
// frees with FreeMemory; names are cut to 31 characters. *count receives the number of rows. Null
// with *count 0 when the list is empty or the rows cannot be allocated; null with *count untouched
// when the context has no image.
DeviceFontRow* BuildDeviceFontList(PrinterContext* context, uint32_t* count);
DeviceFontRow* BuildOptionFontList(PrinterContext* context, uint32_t* count);
// The model's font substitutions: from the first font-table item, the first option with pairs, as
// rows in a fresh block the caller frees with FreeMemory; *count receives the number of pairs. Null
// (*count untouched) when there is no such item or option, or the rows cannot be allocated.
FontSubstitutionRow* BuildFontSubstitutionList(PrinterContext* context, uint32_t* count);

}  // namespace tavl
