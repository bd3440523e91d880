// REGEDIT4 text of a registry hive: the form in which hives are kept under the machine root.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "registry/registry_hive.h"

namespace tavl::platform::registry {

// The hive as REGEDIT4 text: the "REGEDIT4" line, the comment "; change log generation N" naming
// the generation of change log that applies to this text, then one [HIVE\Key\Sub] section per key
// with its values. Names are written in UTF-8 (lone surrogates as NameToText writes them). A REG_SZ value whose bytes are printable ASCII ending in one
// terminator is written "name"="text" (\ and " escaped) and a 4-byte REG_DWORD as dword:xxxxxxxx;
// every other value keeps its exact bytes as hex:..(REG_BINARY) or hex(type):.. (text types as
// UTF-16LE bytes), so sizes and missing terminators survive the round trip.
std::string FormatHive(const Key& root, std::u16string_view hiveName, uint64_t generation);

struct HiveText {
    Key root;
    uint64_t generation = 0;  // 0 when the text names none (a hand-written hive)
};

// Reads REGEDIT4 text held in memory into a hive; any bytes are accepted, and the work and memory
// are linear in their size. Sections of another hive, deletions ([-key], "name"=-), lines that do
// not parse, and names or depths past Windows' limits are skipped; "name"="text" becomes a
// terminated UTF-16 REG_SZ.
// The keys are read at once; each key's values stay in the text (which the keys then share) until
// they are first looked at.
HiveText ParseHiveText(std::shared_ptr<const HiveSource> source, std::u16string_view hiveName);
HiveText ParseHiveText(std::string_view text, std::u16string_view hiveName);

// Reads the value lines of one section (the lines after its header) in order; store is given
// each value that parses, as ParseHiveText reads it.
void ReadValueLines(std::string_view lines, const ValueStore& store);

}  // namespace tavl::platform::registry
