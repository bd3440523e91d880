// Lookups in the option key and option value tables. Each lookup gives the row a scan in table
// order would find first; the tables are indexed once per process, so a lookup does not scan them.
#pragma once

#include <cstdint>

#include "common/model_tables/option_names.h"

namespace tavl {

// The entry of that option key; null when none.
const OptionKeyEntry* FindOptionKey(uint16_t optionKey);
// The entry of that name (case-sensitive); null when none or the name is null.
const OptionKeyEntry* FindOptionKeyByName(const char* name);
// The first row with that setting id and option value; null when none.
const OptionValueEntry* FindOptionValue(uint16_t settingId, uint16_t optionValue);
// The first row with that name (case-sensitive); null when none or the name is null.
const OptionValueEntry* FindOptionValueByName(const char* name);

}  // namespace tavl
