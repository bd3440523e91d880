// The stored values each listed setting may take whatever the compiled model says, and the value
// lists other areas reach by index (groups of duplex types, groups of setting ids).
#pragma once

#include <cstdint>

namespace tavl {

// {setting id, count, count values}; a zero row ends a table.
struct ValueListRow {
    int32_t settingId;
    int32_t count;
    const int32_t* values;
};

// Indexes of the indexed value lists and what each groups.
enum : int {
    kFirstDuplexTypeGroup = 0,
    kSecondDuplexTypeGroup = 1,
    kSettingsSkippedByDefaultReset = 2,
    kSettingsLeftOutOfBundleFiles = 3,
    kSettingsLeftOutOfSettingsFiles = 4,
    kSettingsExcludedFromPrinterLevel = 5,
    kInstalledSourceOptions = 6,
    kInstalledOutputOptions = 7,
    kTrayFieldSettings = 8,
    kDuplexTypesMappedTo17 = 9,
    kDuplexTypesMappedTo20 = 10,
    kDuplexTypeMappedTo19 = 11,
    kDuplexTypeMappedTo22 = 12,
};

// The per-setting table: one row per listed setting, then the end row.
const ValueListRow* GetItemValueListTable();
// The indexed lists (setting id 0xFFFF), then the end row; rowCount, when given, receives the
// number of rows with the end row (14).
const ValueListRow* GetIndexedValueLists(int* rowCount = nullptr);

// The row of a setting (ids compared in their low 16 bits); null when the setting has no list.
const ValueListRow* FindItemValueList(uint32_t settingId);
// The indexed row; null unless 0 <= index < row count - 1.
const ValueListRow* GetIndexedValueList(int index);
// FALSE for a null row, else whether one of its values equals the value.
bool IsValueInValueList(const ValueListRow* row, int32_t value);
bool IsValueInItemList(uint32_t settingId, int32_t value);
bool IsValueInIndexedList(int index, int32_t value);

}  // namespace tavl
