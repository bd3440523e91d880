// Strings that carry a current value (custom paper sizes, the display unit).
#include "common/resources/item_value_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/settings/display_units.h"
#include "common/context/printer_context.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/base/text_convert.h"
#include "platform/base/win32.h"

// Strings that carry a current value: custom paper sizes with their dimensions and unit, and the
// name of the current display unit.

namespace tavl {
namespace {

enum ValueKind : uint16_t {
    kPaperSizeValue = 2,  // a paper size is appended
    kUnitNameValue = 3,   // the text becomes the current display unit's name
};

constexpr uint16_t kMetricUnitString = 153;
constexpr uint16_t kInchUnitString = 154;
constexpr size_t kUnitNameChars = 16;
constexpr size_t kUserNameBytes = sizeof(FreeSizeRecord::userName);
constexpr uint16_t kNoSetting = 0;
constexpr uint16_t kUserSlotCount = 10;

// number: the custom-size slot for the user sizes 109-118, a running number otherwise. A paper-size
// row without settings takes its size from the slot's FreeSizeRecord.
struct ValueStringRow {
    uint16_t stringId;
    uint16_t number;
    uint16_t kind;
    uint16_t widthSetting;
    uint16_t lengthSetting;
};

constexpr ValueStringRow kValueStringTable[] = {
    {109, 0, kPaperSizeValue, kNoSetting, kNoSetting},
    {110, 1, kPaperSizeValue, kNoSetting, kNoSetting},
    {111, 2, kPaperSizeValue, kNoSetting, kNoSetting},
    {112, 3, kPaperSizeValue, kNoSetting, kNoSetting},
    {113, 4, kPaperSizeValue, kNoSetting, kNoSetting},
    {114, 5, kPaperSizeValue, kNoSetting, kNoSetting},
    {115, 6, kPaperSizeValue, kNoSetting, kNoSetting},
    {116, 7, kPaperSizeValue, kNoSetting, kNoSetting},
    {117, 8, kPaperSizeValue, kNoSetting, kNoSetting},
    {118, 9, kPaperSizeValue, kNoSetting, kNoSetting},
    {752, 10, kPaperSizeValue, 340, 341},  // tdmPaperFreeSizeWidth x tdmPaperFreeSizeLength
    {753, 11, kPaperSizeValue, 344, 345},  // tdmPrintFreeSizeWidth x tdmPrintFreeSizeLength
    {153, 12, kUnitNameValue, kNoSetting, kNoSetting},
    {154, 13, kUnitNameValue, kNoSetting, kNoSetting},
};
static_assert(std::size(kValueStringTable) == 14);

const ValueStringRow* FindValueRow(uint16_t stringId) {
    for (const ValueStringRow& row : kValueStringTable) {
        if (row.stringId == stringId) return &row;
    }
    return nullptr;
}

uint16_t UnitNameString(PrinterContext* context) {
    return IsMetricDisplayUnit(context) ? kMetricUnitString : kInchUnitString;
}

// Replaces text by the user's name of custom size slot; gives the slot's size in device units.
void PlaceUserSizeName(PrinterContext* context, uint16_t slot, WCHAR* text, size_t capacity,
                       int32_t* width, int32_t* length) {
    text[0] = 0;
    *width = *length = 0;
    if (!context || !context->workArea || slot >= kUserSlotCount) return;
    const FreeSizeRecord& record = context->workArea->freeSizes[slot];
    char name[kUserNameBytes + 1] = {};
    std::memcpy(name, record.userName, kUserNameBytes);
    CopyAnsiToWide(text, name, static_cast<int>(std::min(capacity, kUserNameBytes + 1)));
    *width = record.width;
    *length = record.length;
}

// Appends "(w x l" in display units, the unit's name and ")".
void AppendPaperSize(PrinterContext* context, int32_t width, int32_t length, WCHAR* text,
                     size_t capacity) {
    const bool metric = IsMetricDisplayUnit(context) != 0;
    const int32_t w = GetItemInDisplayUnits(context, kNoSetting, width);
    const int32_t l = GetItemInDisplayUnits(context, kNoSetting, length);
    WCHAR size[64];
    if (metric) {
        FormatWide(size, std::size(size), u"(%ld.%01d x %ld.%01d", w / 10, w % 10, l / 10, l % 10);
    } else {
        FormatWide(size, std::size(size), u"(%ld.%02d x %ld.%02d", w / 100, w % 100, l / 100,
                   l % 100);
    }
    WCHAR unit[kUnitNameChars];
    LoadDriverString(context, UnitNameString(context), unit, std::size(unit), ExpandValue::No);
    WideAppend(text, capacity, size);
    WideAppend(text, capacity, unit);
    WideAppend(text, capacity, u")");
}

}  // namespace

void AppendItemValueToString(PrinterContext* context, uint16_t stringId, WCHAR* text,
                             size_t capacity) {
    const ValueStringRow* row = FindValueRow(stringId);
    if (!row || !text || capacity == 0) return;
    if (row->kind == kUnitNameValue) {
        LoadDriverString(context, UnitNameString(context), text, std::min(capacity, kUnitNameChars),
                         ExpandValue::No);
        return;
    }
    int32_t width = 0;
    int32_t length = 0;
    if (row->widthSetting == kNoSetting) {
        PlaceUserSizeName(context, row->number, text, capacity, &width, &length);
    } else {
        width = static_cast<int32_t>(GetItemOptionValue(context, row->widthSetting));
        length = static_cast<int32_t>(GetItemOptionValue(context, row->lengthSetting));
    }
    AppendPaperSize(context, width, length, text, capacity);
}

bool IsValueBearingString(uint16_t stringId) { return FindValueRow(stringId) != nullptr; }

}  // namespace tavl
