// Text access to settings, settings set from descriptions, and display texts of setting values.
#include "common/settings/setting_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/settings/display_units.h"
#include "common/model_image/model_image.h"
#include "common/model_tables/page_lookup.h"
#include "common/context/printer_context.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/base/text_convert.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

enum class TextForm { None, Ansi, Wide };

// Settings whose value is text: types 7 and 10 hold ANSI text, 8 and 11 wide text. Values from a
// description also treat types 13-15 as wide text.
TextForm FieldTextForm(const SettingItem& item, bool fromDescription) {
    switch (GetTypeWordValueType(item.typeWord)) {
        case kValueAnsiTextOld:
        case kValueAnsiText: return TextForm::Ansi;
        case kValueWideTextOld:
        case kValueWideText: return TextForm::Wide;
        case 13:
        case 14:
        case 15: return fromDescription ? TextForm::Wide : TextForm::None;
        default: return TextForm::None;
    }
}

// Stores text in a zeroed field of the given form: ANSI within the field's bytes, wide text at
// most size / 2 - 1 characters; the field stays terminated.
void StoreFieldText(BYTE* field, const SettingItem& item, TextForm form, const WCHAR* text) {
    const size_t size = GetTypeWordSize(item.typeWord);
    if (form == TextForm::Ansi) {
        CopyWideToAnsi(reinterpret_cast<char*>(field), text, static_cast<int>(size));
    } else if (form == TextForm::Wide && size >= sizeof(WCHAR)) {
        const size_t limit = size / sizeof(WCHAR) - 1;
        for (size_t i = 0; i < limit && text[i] != 0; ++i) std::memcpy(field + i * sizeof(WCHAR), &text[i], sizeof(WCHAR));
    }
}

// Zeroes and marks the field through WriteItemValue, then stores the text.
BYTE* WriteFieldText(PrinterContext* context, SettingItem* item, TextForm form, const WCHAR* text) {
    BYTE* field = GetItemAddress(context, item);
    if (field == nullptr) return nullptr;
    WriteItemValue(context, item, 0);
    StoreFieldText(field, *item, form, text);
    return field;
}

std::u16string LoadString(PrinterContext* context, uint16_t id, ExpandValue expand) {
    std::array<WCHAR, kScratchTextChars> text{};
    LoadDriverString(context, id, text.data(), text.size(), expand);
    return std::u16string(text.data());
}

std::u16string FormatNumber(const WCHAR* format, int32_t first, int32_t second = 0) {
    std::array<WCHAR, 64> text{};
    FormatWide(text.data(), text.size(), format, first, second);
    return std::u16string(text.data());
}

void CopyOut(const std::u16string& text, WCHAR* buffer, size_t length) { WideCopyN(buffer, length, text.c_str()); }

// The first compiled item of the key in the context's model image.
ImageRecord FindImageItemOfKey(const PrinterContext* context, uint16_t optionKey) {
    ImageRecord found;
    if (context == nullptr || context->modelImage == nullptr) return found;
    const ModelImageView view(context->modelImage);
    ForEachInList(view, view.FirstItem(), image::item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if (node.U16(image::item::kOptionKey) != optionKey) return true;
        found = node;
        return false;
    });
    return found;
}

// Radio-button option values of the list kinds that are shown by a string of their own.
struct StringRemap {
    uint16_t optionValue;
    uint16_t stringId;
};
constexpr StringRemap kListStringRemaps[] = {
    {2018, 68}, {2019, 69}, {2012, 74}, {2014, 75}, {2013, 76}, {2015, 77}, {2031, 78},
};

constexpr uint16_t kStringTrue = 370;
constexpr uint16_t kStringFalse = 371;
constexpr uint16_t kStringUndefinedStamp = 96;
constexpr uint32_t kFlagDisplayDecimals = 0x80000000u;

// Stamp kinds 1-3 by name, and the control that holds the stamp of each kind.
struct StampKindRow {
    LONG_PTR kind;
    const WCHAR* name;
    uint16_t nameControl;
};
constexpr StampKindRow kStampKinds[] = {
    {1, u"文字ｽﾀﾝﾌﾟ", 2407},
    {2, u"ｲﾒｰｼﾞｽﾀﾝﾌﾟ", 2437},
    {3, u"合成", 2454},
};

const StampKindRow* FindStampKind(LONG_PTR kind) {
    for (const StampKindRow& row : kStampKinds) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

std::u16string ListText(PrinterContext* context, LONG_PTR value) {
    LONG_PTR stringId = value;
    for (const StringRemap& remap : kListStringRemaps) {
        if (remap.optionValue == value) stringId = remap.stringId;
    }
    std::u16string text = LoadString(context, static_cast<uint16_t>(stringId), ExpandValue::Yes);
    if (text.empty()) text = FormatNumber(u"%d is not string-ID", static_cast<int32_t>(value));
    return text;
}

std::u16string NumericText(PrinterContext* context, const SettingItem* row, ImageRecord item, LONG_PTR value) {
    std::u16string text;
    if (row != nullptr && (row->flags & kFlagDisplayDecimals)) {
        const int32_t display = GetItemInDisplayUnits(context, 0, static_cast<int32_t>(value));
        text = IsMetricDisplayUnit(context) ? FormatNumber(u"%ld.%01d", display / 10, display % 10)
                                            : FormatNumber(u"%ld.%02d", display / 100, display % 100);
    } else {
        text = FormatNumber(u"%d", static_cast<int32_t>(value));
    }
    const uint16_t unitLabel = item.Link(image::item::kValueBlock).U16(image::numeric_block::kUnitLabel);
    if (unitLabel != 0) text += LoadString(context, unitLabel, ExpandValue::Yes);
    return text;
}

std::u16string FieldText(PrinterContext* context, const SettingItem* row) {
    std::array<WCHAR, kScratchTextChars> text{};
    GetItemText(context, row, text.data(), text.size());
    return std::u16string(text.data());
}

std::u16string OtherKindText(PrinterContext* context, const SettingItem* row, LONG_PTR value) {
    const uint16_t id = row ? row->settingId : 0;
    if (id == kSettingWatermarkKind) {
        const StampKindRow* kind = FindStampKind(value);
        return kind ? std::u16string(kind->name) : LoadString(context, kStringUndefinedStamp, ExpandValue::Yes);
    }
    if (id == kSettingWatermarkId) {
        const StampKindRow* kind = FindStampKind(GetItemValue(context, kSettingWatermarkKind));
        if (kind == nullptr) return LoadString(context, kStringUndefinedStamp, ExpandValue::Yes);
        std::array<WCHAR, kScratchTextChars> text{};
        GetControlItemText(context, kind->nameControl, text.data(), text.size());
        return std::u16string(text.data());
    }
    return FormatNumber(u"%d", static_cast<int32_t>(value));
}

}  // namespace

BYTE* GetItemText(PrinterContext* context, const SettingItem* item, WCHAR* buffer, size_t capacity) {
    if (context == nullptr || item == nullptr || buffer == nullptr || capacity == 0) return nullptr;
    BYTE* field = GetItemAddress(context, item);
    if (field == nullptr) return nullptr;
    const size_t size = GetTypeWordSize(item->typeWord);
    switch (FieldTextForm(*item, false)) {
        case TextForm::Ansi: {
            // The field need not be terminated: take no more than its bytes.
            const auto* ansi = reinterpret_cast<const char*>(field);
            const std::string text(ansi, strnlen(ansi, size));
            CopyAnsiToWide(buffer, text.c_str(), static_cast<int>(std::min(capacity, text.size() + 1)));
            break;
        }
        case TextForm::Wide: {
            const size_t limit = std::min(capacity - 1, size / sizeof(WCHAR));
            size_t length = 0;
            for (WCHAR c; length < limit; ++length) {
                std::memcpy(&c, field + length * sizeof(WCHAR), sizeof c);
                if (c == 0) break;
                buffer[length] = c;
            }
            buffer[length] = 0;
            break;
        }
        case TextForm::None:
            if (capacity > WideLength(u"wrong")) WideCopyN(buffer, capacity, u"wrong");
            else buffer[0] = 0;
            break;
    }
    return field;
}

BYTE* SetItemText(PrinterContext* context, SettingItem* item, const WCHAR* text) {
    if (context == nullptr || item == nullptr || text == nullptr) return nullptr;
    return WriteFieldText(context, item, FieldTextForm(*item, false), text);
}

BYTE* GetControlItemText(PrinterContext* context, uint16_t controlId, WCHAR* buffer, size_t capacity) {
    const ControlRecord* control = FindControl(context, nullptr, controlId);
    return control ? GetItemText(context, control->setting, buffer, capacity) : nullptr;
}

BYTE* SetControlItemText(PrinterContext* context, uint16_t controlId, const WCHAR* text) {
    const ControlRecord* control = FindControl(context, nullptr, controlId);
    return control ? SetItemText(context, control->setting, text) : nullptr;
}

void SetItemFromDescription(PrinterContext* context, uint16_t id, LONG_PTR value) {
    SettingItem* item = FindSettingItem(context, id);
    if (item == nullptr) return;
    const TextForm form = FieldTextForm(*item, true);
    if (form == TextForm::None) {
        WriteItemOptionValue(context, item, value);
        return;
    }
    const std::u16string text = LoadString(context, static_cast<uint16_t>(value), ExpandValue::Yes);
    if (context->workArea) WideCopyN(context->workArea->scratchText, kScratchTextChars, text.c_str());
    WriteFieldText(context, item, form, text.c_str());
}

void FormatItemValueText(PrinterContext* context, uint16_t optionKey, WCHAR* buffer, size_t length) {
    if (buffer == nullptr || length == 0) return;
    const ImageRecord item = FindImageItemOfKey(context, optionKey);
    const SettingItem* row = nullptr;
    const LONG_PTR value = GetKeyOptionValue(context, optionKey, &row);
    std::u16string text;
    switch (item.U16(image::item::kKind) & 0xFF) {
        case 1:
        case 2: text = ListText(context, value); break;
        case 4: text = LoadString(context, value != 0 ? kStringTrue : kStringFalse, ExpandValue::Yes); break;
        case 8: text = NumericText(context, row, item, value); break;
        case 16: text = FieldText(context, row); break;
        default: text = OtherKindText(context, row, value); break;
    }
    CopyOut(text, buffer, length);
}

}  // namespace tavl
