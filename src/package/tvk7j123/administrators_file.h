// Whether a file of the machine is one only the administrators (or the system) may change: the
// plug-in takes orders (where jobs go) only from such a file.
#pragma once

namespace tvk7j123 {

// True when the file is owned by BUILTIN\Administrators or the system and its DACL grants no one
// else a right that changes it (writing or appending data, extended attributes, deleting it, or
// changing its DACL or owner). A missing file, a null DACL or a descriptor that cannot be read is
// not such a file.
bool OnlyAdministratorsChange(const char16_t* path);

}  // namespace tvk7j123
