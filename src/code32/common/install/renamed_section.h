// Carrying the INI section of a printer's old name over to its new name.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Both take the names unescaped and read the old name's section whole; each rewrites the new
// name's section at most once and leaves the old section in place. Nothing happens when a section
// cannot be read whole.

// The new name's section becomes the old name's, line for line: whatever the new name's section
// held before (a deleted printer's leftovers of that name) gives way. FALSE when the old name's
// section is empty or could not be read whole, and nothing was written.
BOOL ReplaceWithOldSection(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName);
// For each user list the old name's section holds (the presets, "Count" and "PresetList...", and
// the qualities, "QualityCount" and "QualityList..."), the new name's keys of that list are
// replaced by the old name's.
void CarryUserListsOver(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName);

}  // namespace tavl
