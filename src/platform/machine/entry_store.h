// Values the layer keeps beside each file and folder (Windows attributes, security descriptor): in a
// user extended attribute of the entry, or where the host file system has none, in a side file
// under <root>/locks/<kind>/ named for the entry's device and inode. Both follow the entry through
// renames and neither depends on POSIX permission bits, which root ignores.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/file_attributes.h"

namespace tavl::platform {

// One kind of value: its extended attribute name and the folder of its side files below locks/.
struct EntryValueKind {
    const char* attribute;
    const char* sideFolder;
};

inline constexpr EntryValueKind kAttributesValue{"user.tavl.attributes", "attributes"};
inline constexpr EntryValueKind kSecurityValue{"user.tavl.security", "security"};

// The stored value of the entry (described by info, or when info is null described only if a
// side file must be found; a folder open as an O_PATH descriptor is the entry {fd, "."}). Empty
// when none is stored; a value longer than maxBytes reads as maxBytes + 1 bytes (so a reader of it
// refuses it).
std::string ReadEntryValue(const EntryValueKind& kind, EntryRef entry, const struct stat* info, size_t maxBytes);

// Stores the value for the entry; false with errno set on failure.
bool WriteEntryValue(const EntryValueKind& kind, EntryRef entry, const struct stat& info, const std::string& value);

// Drops every value the layer keeps for an entry about to be removed from the host (side files
// only: extended attributes go with the entry).
void ForgetEntryValues(const struct stat& info);

}  // namespace tavl::platform
