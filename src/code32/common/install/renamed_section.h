// Carrying the INI section of a printer's old name over to its new name.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Both take the names unescaped and read the old name's section whole; each rewrites the new
// name's section at most once and leaves the old section in place. Nothing happens when a section
// cannot be read whole.

// Adds every key of the old name's section that the new name's section lacks.
void AddMissingSectionKeys(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName);
// For each user list the old name's section holds (the presets, "Count" and "PresetList...", and
// the qualities, "QualityCount" and "QualityList..."), the new name's keys of that list are
// replaced by the old name's.
void CarryUserListsOver(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName);

}  // namespace tavl
