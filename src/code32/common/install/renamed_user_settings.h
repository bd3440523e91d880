// The marks a rename leaves in the printer's section of the machine settings INI, and each user's
// settings following the printer to its new name in per-user settings mode.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl {

namespace rename_key {
// The name the printer had before its last rename.
constexpr WCHAR kRenamedFrom[] = u"DrvRenamedFrom";
// Which rename gave the printer its name: "<number of renames>:<the name before>". In a user's
// settings INI: the rename whose name the user's section has followed.
constexpr WCHAR kRenameMark[] = u"DrvRenameMark";
}  // namespace rename_key

// The mark of the rename from oldName to the next name: the old name's section of the machine
// settings INI counts one rename less.
std::u16string NextRenameMark(const WCHAR* machineIni, const WCHAR* oldName);
// Writes the name before and the rename's mark into the new name's section.
void WriteRenameMark(const WCHAR* machineIni, const WCHAR* newName, const WCHAR* oldName, const std::u16string& mark);

// In per-user settings mode, for a local printer whose name came from a rename (handled, or not yet
// handled by someone who may store printer data): unless the user's settings INI already follows
// that rename, the user's section of the printer's latest earlier name (found through the machine's
// marks) becomes the section of the current name, and is marked as following the rename. A user
// without a settings INI yet is left to the migration, which copies the machine's. True when the
// printer's rename is still to be handled: until then the machine's section of the new name is not
// the printer's own (it may be a deleted printer's), and its records say nothing about this printer.
bool FollowRenameInUserSettings(HANDLE printer);

}  // namespace tavl
