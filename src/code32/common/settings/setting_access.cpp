// Typed reads and writes of a context's settings, by row and by setting id, through value maps.
#include "common/settings/setting_access.h"

#include <cstring>

#include "common/model_tables/page_table.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context_steps.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

// The device mode keeps the start of section N as a u16 at 361 + 2 * (N - 1).
constexpr size_t kSectionStartField = 361;
constexpr uint32_t kChangeFlagGroups = 0x11f0000u;
constexpr uint16_t kChangeMarkMask = 0x3;

uint32_t ReadLe(const BYTE* field, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = bytes; i-- > 0;) value = value << 8 | field[i];
    return value;
}

void WriteLe(BYTE* field, size_t bytes, uint32_t value) {
    for (size_t i = 0; i < bytes; ++i, value >>= 8) field[i] = static_cast<BYTE>(value);
}

// Bytes a row's field spans: its size, and for a bit setting at least up to the byte of its bit.
size_t FieldSpan(const SettingItem& item) {
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    size_t span = GetTypeWordSize(item.typeWord);
    if (IsBitValueType(type)) {
        const size_t bitByte = static_cast<size_t>(type - kValueFirstBit) / 8 + 1;
        if (span < bitByte) span = bitByte;
    }
    return span;
}

// The field of a row inside a buffer laid out as a device mode of GetDevModeBufferSize bytes.
BYTE* FieldAddress(BYTE* buffer, const SettingItem* item) {
    if (buffer == nullptr || item == nullptr) return nullptr;
    const uint8_t section = GetTypeWordSection(item->typeWord);
    if (section < kSectionDevMode || section > kSectionExtendedItems) return nullptr;
    const size_t bufferSize = GetDevModeBufferSize();
    if (bufferSize < kSectionStartField + 6) return nullptr;
    const size_t start = ReadLe(buffer + kSectionStartField + 2 * (section - 1), 2);
    const size_t offset = start + item->offset;
    if (offset > bufferSize || FieldSpan(*item) > bufferSize - offset) return nullptr;
    return buffer + offset;
}

BYTE* SnapshotBuffer(const PrinterContext* context) {
    return context && context->workArea ? context->workArea->devModeSnapshot.get() : nullptr;
}

LONG_PTR DecodeField(const BYTE* field, const SettingItem& item) {
    if (field == nullptr) return 0;
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    if (IsBitValueType(type)) {
        const int bit = type - kValueFirstBit;
        return field[bit / 8] >> (bit % 8) & 1;
    }
    switch (type) {
        case kValueS8: return static_cast<int8_t>(field[0]);
        case kValueS16: return static_cast<int16_t>(ReadLe(field, 2));
        case kValueS32: return static_cast<int32_t>(ReadLe(field, 4));
        case kValueU8: return field[0];
        case kValueU16: return static_cast<LONG_PTR>(ReadLe(field, 2));
        case kValueU32: return static_cast<LONG_PTR>(ReadLe(field, 4));
        default: return reinterpret_cast<LONG_PTR>(field);  // text and raw bytes: the address
    }
}

void EncodeField(BYTE* field, const SettingItem& item, LONG_PTR value) {
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    if (IsBitValueType(type)) {
        const int bit = type - kValueFirstBit;
        const auto mask = static_cast<BYTE>(1u << (bit % 8));
        field[bit / 8] = static_cast<BYTE>(value != 0 ? field[bit / 8] | mask : field[bit / 8] & ~mask);
        return;
    }
    const auto number = static_cast<uint32_t>(value);
    switch (type) {
        case kValueS8:
        case kValueU8: WriteLe(field, 1, number); return;
        case kValueS16:
        case kValueU16: WriteLe(field, 2, number); return;
        case kValueS32:
        case kValueU32: WriteLe(field, 4, number); return;
        default: {
            const size_t size = GetTypeWordSize(item.typeWord);
            const auto* source = reinterpret_cast<const BYTE*>(value);
            // memmove: a caller may hand back the field's own address.
            if (source != nullptr) std::memmove(field, source, size);
            else std::memset(field, 0, size);
        }
    }
}

// The list of a value map that serves the context: settings 92 and 94 keep a landscape list
// after the end entry of the portrait list.
const ValueMapEntry* SelectMapList(const PrinterContext* context, const SettingItem& item) {
    const ValueMapEntry* list = item.valueMap;
    if (list == nullptr) return nullptr;
    if (item.settingId != kSettingNupType && item.settingId != kSettingDuplexType) return list;
    if (GetItemValue(const_cast<PrinterContext*>(context), kSettingOrientation) != 2) return list;
    while (list->optionValue != kValueMapEnd) ++list;
    return list + 1;
}

// The first entry of the serving list that match accepts; entries without an option never match.
template <typename Match>
const ValueMapEntry* FindMapEntry(const PrinterContext* context, const SettingItem* item, Match match) {
    if (item == nullptr) return nullptr;
    for (const ValueMapEntry* entry = SelectMapList(context, *item); entry && entry->optionValue != kValueMapEnd;
         ++entry) {
        if (entry->optionValue != kValueMapNoOption && match(*entry)) return entry;
    }
    return nullptr;
}

const ValueMapEntry* FindStoredEntry(const PrinterContext* context, const SettingItem* item, LONG_PTR stored) {
    const auto value = static_cast<uint32_t>(stored);
    return FindMapEntry(context, item, [=](const ValueMapEntry& entry) { return entry.storedValue == value; });
}

// Hands the row a lookup found to the caller that asked for it (row not null), and passes it on.
const SettingItem* ReportRow(const SettingItem* item, const SettingItem** row) {
    if (row) *row = item;
    return item;
}

}  // namespace

bool HoldsNumber(const SettingItem& item) {
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    return IsBitValueType(type) || (type >= kValueS8 && type <= kValueU32);
}

BYTE* GetItemAddress(const PrinterContext* context, const SettingItem* item) {
    if (context == nullptr) return nullptr;
    return FieldAddress(reinterpret_cast<BYTE*>(context->devMode), item);
}

BYTE* GetSnapshotItemAddress(const PrinterContext* context, const SettingItem* item) {
    return FieldAddress(SnapshotBuffer(context), item);
}

LONG_PTR ReadItemValue(const PrinterContext* context, const SettingItem* item) {
    return item ? DecodeField(GetItemAddress(context, item), *item) : 0;
}

LONG_PTR ReadSnapshotItemValue(const PrinterContext* context, const SettingItem* item) {
    return item ? DecodeField(GetSnapshotItemAddress(context, item), *item) : 0;
}

void WriteItemValue(PrinterContext* context, SettingItem* item, LONG_PTR value) {
    BYTE* field = GetItemAddress(context, item);
    if (field == nullptr) return;
    EncodeField(field, *item, value);
    item->state = static_cast<uint16_t>((item->state & ~kChangeMarkMask) | 1);
    if (context->workArea) context->workArea->settingsDirty = 1;
    // With a uniform scale the vertical scale follows the horizontal one.
    if (item->settingId == kSettingScaleH && GetItemValue(context, kSettingScaleType) == 1) {
        SetItemValue(context, kSettingScaleV, value);
    }
    if (item->flags & kChangeFlagGroups) RaiseChangeFlags(context, item->flags & kChangeFlagGroups);
}

void WriteSnapshotItemValue(PrinterContext* context, const SettingItem* item, LONG_PTR value) {
    if (BYTE* field = GetSnapshotItemAddress(context, item)) EncodeField(field, *item, value);
}

LONG_PTR MapToOptionValue(const PrinterContext* context, const SettingItem* item, LONG_PTR stored) {
    const ValueMapEntry* entry = FindStoredEntry(context, item, stored);
    return entry ? entry->optionValue : stored;
}

int HasOptionValue(const PrinterContext* context, const SettingItem* item, LONG_PTR stored) {
    return FindStoredEntry(context, item, stored) != nullptr ? 1 : 0;
}

LONG_PTR MapToStoredValue(const PrinterContext* context, const SettingItem* item, LONG_PTR option) {
    const auto value = static_cast<uint16_t>(option);
    const ValueMapEntry* entry =
        FindMapEntry(context, item, [=](const ValueMapEntry& each) { return each.optionValue == value; });
    return entry ? static_cast<LONG_PTR>(entry->storedValue) : option;
}

LONG_PTR ReadItemOptionValue(const PrinterContext* context, const SettingItem* item) {
    return MapToOptionValue(context, item, ReadItemValue(context, item));
}

void WriteItemOptionValue(PrinterContext* context, SettingItem* item, LONG_PTR option) {
    WriteItemValue(context, item, MapToStoredValue(context, item, option));
}

LONG_PTR GetItemValue(PrinterContext* context, uint16_t id, const SettingItem** row) {
    return ReadItemValue(context, ReportRow(FindSettingItem(context, id), row));
}

LONG_PTR GetItemOptionValue(PrinterContext* context, uint16_t id, const SettingItem** row) {
    return ReadItemOptionValue(context, ReportRow(FindSettingItem(context, id), row));
}

LONG_PTR GetKeyOptionValue(PrinterContext* context, uint16_t optionKey, const SettingItem** row) {
    return ReadItemOptionValue(context, ReportRow(FindSettingItemByKey(context, optionKey), row));
}

LONG_PTR GetSnapshotItemValue(PrinterContext* context, uint16_t id, const SettingItem** row) {
    return ReadSnapshotItemValue(context, ReportRow(FindSettingItem(context, id), row));
}

LONG_PTR GetControlOptionValue(PrinterContext* context, const ControlRecord* control) {
    return control ? ReadItemOptionValue(context, control->setting) : 0;
}

void SetItemValue(PrinterContext* context, uint16_t id, LONG_PTR value) {
    WriteItemValue(context, FindSettingItem(context, id), value);
}

void SetItemOptionValue(PrinterContext* context, uint16_t id, LONG_PTR option) {
    WriteItemOptionValue(context, FindSettingItem(context, id), option);
}

void SetSnapshotItemValue(PrinterContext* context, uint16_t id, LONG_PTR value) {
    WriteSnapshotItemValue(context, FindSettingItem(context, id), value);
}

void SetControlOptionValue(PrinterContext* context, const ControlRecord* control, LONG_PTR option) {
    if (control) WriteItemOptionValue(context, control->setting, option);
}

int IsMetricDisplayUnit(PrinterContext* context) {
    return GetItemValue(context, kSettingDisplayUnit) == 0 ? 1 : 0;
}

}  // namespace tavl
