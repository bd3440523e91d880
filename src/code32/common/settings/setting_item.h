// The SettingItem record: where one setting lives in the device mode, its type, value map and storage.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// Value types (bits 24-29 of the type word).
enum : uint8_t {
    kValueS8 = 1,
    kValueS16 = 2,
    kValueS32 = 3,
    kValueU8 = 4,
    kValueU16 = 5,
    kValueU32 = 6,
    kValueAnsiTextOld = 7,
    kValueWideTextOld = 8,
    kValueAnsiText = 10,
    kValueWideText = 11,
    kValueFirstBit = 16,  // 16 + K: bit K of the little-endian word at the offset
    kValueLastBit = 47,
};

// Sections of the device mode a setting can live in (bits 30-31 of the type word).
enum : uint8_t {
    kSectionDevMode = 1,       // public DEVMODEW and private part
    kSectionPrinterItems = 2,  // PrinterItemSection
    kSectionExtendedItems = 3, // ExtendedItemSection
};

// Storage kinds of a setting.
enum : int16_t {
    kStorageNone = 0,
    kStoragePrinterData = 1,
    kStorageSettingsIni = 2,
};

// One pair of a value map; a list ends with option value 0, and option value 0xFFFF never matches.
struct ValueMapEntry {
    uint32_t storedValue;
    uint16_t optionValue;
};
constexpr uint16_t kValueMapEnd = 0;
constexpr uint16_t kValueMapNoOption = 0xFFFF;

struct SettingItem {
    uint16_t settingId;
    uint16_t optionKey;            // 0 = none
    uint32_t typeWord;             // size | value type << 24 | section << 30
    uint16_t offset;               // byte offset inside the section
    int16_t storageKind;
    const WCHAR* iniSection;       // null = the printer's own section
    const WCHAR* valueName;        // null = not stored under a name of its own
    const ValueMapEntry* valueMap; // null = option values are the stored values
    uint16_t specialCode;
    uint16_t state;                // change mark and list memberships (bits 0-7)
    uint32_t flags;
    const WCHAR* fieldName;        // null for settings named only by their option key
};

// Header of a context's setting table: rows sorted by setting id, indexed by position.
struct SettingItemTable {
    int16_t count;
    SettingItem* rows;
};

// Builds a type word from its value type, size in bytes and section.
constexpr uint32_t MakeTypeWord(uint8_t valueType, uint16_t size, uint8_t section) {
    return uint32_t{size} | (uint32_t{valueType} & 0x3Fu) << 24 | (uint32_t{section} & 3u) << 30;
}
// Size of the value in bytes (text: the buffer size with its terminator).
constexpr uint16_t GetTypeWordSize(uint32_t typeWord) { return static_cast<uint16_t>(typeWord & 0xFFFFu); }
// SettingValueType of the type word.
constexpr uint8_t GetTypeWordValueType(uint32_t typeWord) { return static_cast<uint8_t>(typeWord >> 24 & 0x3Fu); }
// DevModeSection of the type word.
constexpr uint8_t GetTypeWordSection(uint32_t typeWord) { return static_cast<uint8_t>(typeWord >> 30); }
// True when the value type names one bit of a word.
constexpr bool IsBitValueType(uint8_t valueType) { return valueType >= kValueFirstBit && valueType <= kValueLastBit; }

}  // namespace tavl
