// The small name tables of the description language (item kinds, character sets, icons, ...).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tavl {

// One name of a ValueNameTable.
struct ValueName {
    std::string_view name;
    uint32_t value;
};

// A table of names and the value any other name (or no name) gives.
struct ValueNameTable {
    std::span<const ValueName> rows;
    uint32_t otherValue;
};

// The value of name (exact comparison); the table's other value for a name not in it or null.
uint32_t LookupValueName(const ValueNameTable& table, const char* name);

// Item kinds: PickOne 1 ... TypeUnknown 0x2000; other names PickOne.
const ValueNameTable& ItemKindNames();
// Character sets of StringValue: MultiByte 1 ... Small 0x10; other names 1.
const ValueNameTable& CharacterSetNames();
// Display bits of StringValue: Password 0x100, ShowCapital 0x200, ShowSmall 0x400; others 0.
const ValueNameTable& DisplayBitNames();
// Command entry kinds: Command 1, Type 2; others 0.
const ValueNameTable& CommandEntryKindNames();
// Command types: GroupType 1, StringType 2, FontType 4; others 0.
const ValueNameTable& CommandTypeNames();
// Job points: JobStart 1, JobEnd 2, PageStart 3, PageEnd 4, DocReset 5; others 0.
const ValueNameTable& JobPointNames();

// 1 for "True", 0 for any other name.
uint32_t LookupBooleanName(const char* name);
// Message-box icon, buttons and alert-mode names; 0xFFFF for names not in their tables.
uint16_t LookupIconName(const char* name);
uint16_t LookupButtonsName(const char* name);
uint16_t LookupAlertModeName(const char* name);

}  // namespace tavl
