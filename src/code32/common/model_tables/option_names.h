// The option key and option value tables: the TPD_ names that bind pages, controls and the model file to settings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl {

// One named option key; settingId is 0 when the key names no setting.
struct OptionKeyEntry {
    uint16_t settingId;
    uint16_t optionKey;
    const char* name;
};

struct OptionKeyTable {
    int16_t count;
    const OptionKeyEntry* rows;
};

// Kinds of an option value row.
enum : uint16_t {
    kOptionValueConstant = 0,  // a named constant (resource id and the like)
    kOptionValueOfSetting = 1, // a value the setting can take
};

// One named value: optionValue is what the compiled model and the controls use, storedValue what
// the device mode holds.
struct OptionValueEntry {
    uint16_t settingId;
    uint16_t optionKey;
    uint16_t optionValue;
    uint16_t kind;
    const char* name;
    uint16_t storedValue;
};

struct OptionValueTable {
    int16_t count;
    const OptionValueEntry* rows;
};

constexpr size_t kOptionKeyCount = 854;
constexpr size_t kOptionValueCount = 1557;

// The static option key table, in lookup order.
const OptionKeyTable& GetOptionKeyTable();
// The static option value table, in lookup order (groups of one setting and option key).
const OptionValueTable& GetOptionValueTable();

}  // namespace tavl
