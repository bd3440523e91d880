// REGEDIT4 text of a registry hive: the form in which hives are kept under the machine root.
#pragma once

#include <string>
#include <string_view>

#include "registry_hive.h"

namespace tavl::platform::registry {

// The hive as REGEDIT4 text: the "REGEDIT4" line, then one [HIVE\Key\Sub] section per key with its
// values. Names are written in UTF-8. A REG_SZ value whose bytes are printable ASCII ending in one
// terminator is written "name"="text" (\ and " escaped) and a 4-byte REG_DWORD as dword:xxxxxxxx;
// every other value keeps its exact bytes as hex:..(REG_BINARY) or hex(type):.. (text types as
// UTF-16LE bytes), so sizes and missing terminators survive the round trip.
std::string FormatHive(const Key& root, std::u16string_view hiveName);

// Reads REGEDIT4 text into a hive. Sections of another hive, deletions ([-key], "name"=-) and lines
// that do not parse are skipped; "name"="text" becomes a terminated UTF-16 REG_SZ.
Key ParseHive(std::string_view text, std::u16string_view hiveName);

// Key and value names the text form can hold: no control characters.
bool IsStorableName(std::u16string_view name);

}  // namespace tavl::platform::registry
