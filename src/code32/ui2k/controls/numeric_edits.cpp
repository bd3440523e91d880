// Numeric edits (kind 63): the edit shows its setting as a decimal number (in the display unit for
// a length), with the unit suffix the model names, and stores what the user types while typing.
// The value rules run when the edit loses the focus, which also keeps the value in its range.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/availability/control_state.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/numeric_text.h"
#include "ui2k/change/page_change.h"

namespace tavl {
namespace {

constexpr uint32_t kUnitConverted = 0x80000000u;  // the value is a length shown in the display unit
constexpr WPARAM kBackspace = 0x08;
constexpr uint32_t kRefreshNotice = 38;
constexpr uint32_t kChangeNotice = 39;
constexpr uint32_t kTwoDecimalsNotice = 51;
constexpr uint32_t kFocusLossNotice = 40;
constexpr uint32_t kStoredAfterFocusNotice = 41;
constexpr int kEditCharsWithoutNode = 6;
constexpr size_t kMaxSuffixChars = 15;
constexpr uint16_t kCustomSizePages[] = {1023, 1024};
constexpr uint16_t kSettingChangedMark = 1;
constexpr size_t kMaxEditText = 64;
// The largest whole millimetres and inches whose 1/1200-inch value fits in 31 bits.
constexpr int32_t kMaxWholeMillimetres = 45455070;
constexpr int32_t kMaxWholeInches = 1789569;

// The block the feature modules may fill: the control, then the value or flag.
struct EditNotice {
    ControlRecord* control;
    int32_t value;
};

ImageRecord NumericBlock(const PrinterContext* context, const ControlRecord& control) {
    const ImageRecord item = GetControlImageItem(context, &control);
    if (!item || (item.U16(image::item::kKind) & ~0x3000u) != image::kind::kNumeric) return {};
    return item.Link(image::item::kValueBlock);
}

bool IsConverted(const ControlRecord& control) { return (control.flags & kUnitConverted) != 0; }
bool IsHiddenEdit(const ControlRecord& control) {
    return (control.state & kControlWindowHiddenBits) == 1;
}
int32_t DisplayScale(PrinterContext* context) { return IsMetricDisplayUnit(context) ? 10 : 100; }
int32_t BlockScale(ImageRecord block) { return block ? block.U16(image::numeric_block::kScale) : 0; }

std::u16string WindowText(HWND window) {
    WCHAR text[kMaxEditText] = {};
    GetWindowTextW(window, text, static_cast<int>(kMaxEditText));
    return text;
}

bool ChangedOnce(const SettingItem* row) { return row && (row->state & 0x3) == 1; }

std::u16string UnitSuffix(PrinterContext* context, ImageRecord block) {
    const uint16_t suffix = block ? block.U16(image::numeric_block::kUnitLabel) : 0;
    if (suffix == 0) return {};
    WCHAR text[kMaxSuffixChars + 1] = {};
    LoadDriverString(context, suffix, text, kMaxSuffixChars + 1, ExpandValue::Yes);
    return text;
}

int EditChars(ImageRecord block) { return block ? block.U16(image::numeric_block::kEditWidth) : kEditCharsWithoutNode; }

// The stored value as the edit shows it in the display unit, with the suffix.
std::u16string ShownInDisplayUnits(PrinterContext* context, ImageRecord block, int32_t stored) {
    return FormatDecimalValue(DisplayScale(context), GetItemInDisplayUnits(context, 0, stored)) + UnitSuffix(context, block);
}

void MarkChanged(SettingItem* row) { row->state = static_cast<uint16_t>((row->state & ~0x3u) | kSettingChangedMark); }

// The value kept inside the block's minimum and maximum (unchanged when the block gives no range).
int32_t ClampToBlock(ImageRecord block, int32_t value) {
    const auto low = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
    const auto high = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
    if (low > high) return value;
    return std::clamp(value, low, high);
}

// Whether an integer setting's value type (1 s8, 2 s16, 3 s32, 4 u8, 5 u16, 6 u32) holds the value.
bool TypeHolds(uint8_t type, int32_t value) {
    switch (type) {
        case 1: return value >= INT8_MIN && value <= INT8_MAX;
        case 2: return value >= INT16_MIN && value <= INT16_MAX;
        case 4: return value >= 0 && value <= UINT8_MAX;
        case 5: return value >= 0 && value <= UINT16_MAX;
        case 6: return value >= 0;
        default: return true;
    }
}

bool OnCustomSizePage(const PageRecord* page) {
    return page && (page->pageId == kCustomSizePages[0] || page->pageId == kCustomSizePages[1]);
}

}  // namespace

void ShowEditNumber(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return;
    const ImageRecord block = NumericBlock(context, *control);
    const bool converted = IsConverted(*control);
    const std::u16string text = WindowText(control->window);
    // 1. What the edit holds now; a unit just switched makes it count as empty.
    bool empty = text.empty();
    int32_t typed = 0;
    if (converted) {
        typed = SetItemFromDisplayUnits(context, 0, ParseDecimalText(text, DisplayScale(context)));
        if (ChangedOnce(FindSettingItem(context, kSettingDisplayUnit))) empty = true;
    } else {
        typed = ParseDecimalText(text, BlockScale(block));
    }
    // 2. The value to show: a module's display value, else the stored one.
    EditNotice notice{control, 0};
    NotifyFeatureModules(context, kRefreshNotice, &notice);
    const auto stored = static_cast<int32_t>(ReadItemOptionValue(context, control->setting));
    const int32_t current = notice.value != 0 ? SetItemFromDisplayUnits(context, 0, notice.value) : stored;
    // 3. A module may have the inch display compared at two decimals.
    bool alsoEqual = false;
    if (converted && !IsMetricDisplayUnit(context)) {
        EditNotice twoDecimals{control, 0};
        NotifyFeatureModules(context, kTwoDecimalsNotice, &twoDecimals);
        if (twoDecimals.value != 0) {
            alsoEqual = ParseDecimalText(text, 100) == GetItemInDisplayUnits(context, 0, stored);
        }
    }
    // 4. What the user is typing, or a text that already shows the value, stays. An empty edit reads
    // as 0, so one holding 0 that has the focus but was not typed into still gets its number.
    const bool typing = GetFocus() == control->window && SendMessageW(control->window, EM_GETMODIFY, 0, 0) != 0;
    if ((!empty || typing) && (!ChangedOnce(control->setting) || typing) && (typed == current || alsoEqual)) return;
    // 5. The value, kept inside the model's range and the control's display range.
    int32_t value = current;
    std::u16string shown;
    if (converted) {
        if (empty && !IsHiddenEdit(*control) && block) {
            const auto low = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
            const auto high = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
            const int32_t clamped = value < low ? low : value > high ? high : value;
            if (clamped != value) WriteItemOptionValue(context, control->setting, clamped);
            value = clamped;
        }
        int32_t display = GetItemInDisplayUnits(context, 0, value);
        int32_t minimum = 0, maximum = 0;
        if (block && GetControlValueRange(context, control, &minimum, &maximum)) {
            const auto low = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
            const auto high = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
            if (value <= high && display > maximum) display = maximum;
            if (value >= low && display < minimum) display = minimum;
        }
        shown = FormatDecimalValue(DisplayScale(context), display);
    } else {
        shown = FormatDecimalValue(BlockScale(block), value);
    }
    // 6. The number and the unit suffix.
    shown += UnitSuffix(context, block);
    if (shown != text) SetWindowTextW(control->window, shown.c_str());
}

int InitNumericEdit(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->window) return 0;
    const ImageRecord block = NumericBlock(context, *control);
    const size_t limit = static_cast<size_t>(EditChars(block)) + UnitSuffix(context, block).size();
    SendMessageW(control->window, EM_LIMITTEXT, std::max<size_t>(limit, 1), 0);
    return 0;
}

int StoreEditNumber(PrinterContext* context, PageRecord*, ControlRecord* control, WPARAM wParam, LPARAM) {
    if (!context || !control || !control->setting || !control->window || IsHiddenEdit(*control)) return 0;
    if (HIWORD(wParam) == EN_UPDATE) {
        // Room for the suffix only while the text ends with it.
        const ImageRecord block = NumericBlock(context, *control);
        const std::u16string suffix = UnitSuffix(context, block);
        if (!block || suffix.empty()) return 0;
        const std::u16string text = WindowText(control->window);
        const bool endsWithSuffix = text.size() >= suffix.size() && text.ends_with(suffix);
        const size_t limit = static_cast<size_t>(EditChars(block)) + (endsWithSuffix ? suffix.size() : 0);
        SendMessageW(control->window, EM_LIMITTEXT, std::max<size_t>(limit, 1), 0);
        return 0;
    }
    if (HIWORD(wParam) != EN_CHANGE) return 0;
    const uint8_t type = GetTypeWordValueType(control->setting->typeWord);
    if (type < 1 || type > 6) return 0;
    const ImageRecord block = NumericBlock(context, *control);
    // A length is shown in the display unit with or without the model's numeric block, so it is
    // read back in that unit too.
    const bool converted = IsConverted(*control);
    const std::u16string text = WindowText(control->window);
    int32_t raw = 0;
    int32_t typed = 0;
    if (converted) {
        raw = ParseDecimalText(text, DisplayScale(context));
        typed = SetItemFromDisplayUnits(context, 0, raw);
    } else if (!block) {
        raw = typed = ParseDecimalText(text, 0);
    } else {
        raw = typed = ParseDecimalText(text, BlockScale(block));
    }
    // A number the setting's type cannot hold (a pasted "-50" in an unsigned setting) would wrap
    // round to a large one: it is brought to the nearest end of the model's range instead, as it
    // would be when the edit is left.
    if (!converted && block && !TypeHolds(type, typed)) raw = typed = ClampToBlock(block, typed);
    const auto stored = static_cast<int32_t>(ReadItemOptionValue(context, control->setting));
    if (converted) {
        // A keystroke that makes the length unstorable is taken back.
        const int32_t whole = ParseDecimalText(text, 0);
        const bool tooLong = IsMetricDisplayUnit(context) ? whole > kMaxWholeMillimetres : whole > kMaxWholeInches;
        if (typed < 0 || (type == 2 && typed > 0x7FFF) || (type == 5 && typed > 0xFFFF) || tooLong) {
            PostMessageW(control->window, WM_CHAR, kBackspace, 0);
            return 0;
        }
        if (raw == GetItemInDisplayUnits(context, 0, stored)) return 0;
    }
    if (stored == typed) return 0;
    EditNotice notice{control, raw};
    NotifyFeatureModules(context, kChangeNotice, &notice);
    WriteItemOptionValue(context, control->setting, typed);
    return 1;
}

int NumericEditMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM,
                       LPARAM) {
    if (message != WM_KILLFOCUS || !context || !control || !control->setting || !control->window) return 0;
    const ImageRecord block = NumericBlock(context, *control);
    const bool converted = IsConverted(*control);
    const std::u16string text = WindowText(control->window);
    const auto stored = static_cast<int32_t>(ReadItemOptionValue(context, control->setting));
    int32_t value = stored;
    // 1. What the edit holds, against the stored value or the one a module supplies.
    if (block) {
        if (converted) {
            if (text != ShownInDisplayUnits(context, block, stored))
                value = SetItemFromDisplayUnits(context, 0, ParseDecimalText(text, DisplayScale(context)));
        } else {
            // A number outside the model's range would be replaced by the default once the sheet
            // closes, without a word: it is brought into the range here, where the edit shows it.
            value = ClampToBlock(block, ParseDecimalText(text, BlockScale(block)));
        }
        EditNotice notice{control, 0};
        NotifyFeatureModules(context, kFocusLossNotice, &notice);
        const int32_t compared = notice.value != 0 ? SetItemFromDisplayUnits(context, 0, notice.value) : stored;
        if (value != compared) {
            if (notice.value != 0) {
                EditNotice after{control, value};
                NotifyFeatureModules(context, kStoredAfterFocusNotice, &after);
            }
            WriteItemOptionValue(context, control->setting, value);
        }
    }
    // 2. The value rules and actions run now.
    ApplyControlChange(context, page, control, ReadItemOptionValue(context, control->setting), 0);
    // 3. A custom paper size keeps inside the control's display range.
    if (block && converted && OnCustomSizePage(page)) {
        int32_t minimum = 0, maximum = 0;
        if (GetControlValueRange(context, control, &minimum, &maximum)) {
            const int32_t shown = GetItemInDisplayUnits(context, 0, static_cast<int32_t>(ReadItemOptionValue(context, control->setting)));
            const int32_t kept = shown < minimum ? minimum : shown > maximum ? maximum : shown;
            if (kept != shown) {
                const int32_t device = SetItemFromDisplayUnits(context, 0, kept);
                EditNotice after{control, device};
                NotifyFeatureModules(context, kStoredAfterFocusNotice, &after);
                WriteItemOptionValue(context, control->setting, device);
            }
        }
    }
    // 4. The next refresh writes the text again.
    MarkChanged(control->setting);
    InvalidateRect(control->window, nullptr, TRUE);
    return 0;
}

}  // namespace tavl
