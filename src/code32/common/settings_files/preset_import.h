// A settings file the user loads as a preset from any folder, made into a file the preset list may
// name: the list names only files in the settings folders.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The file a new preset entry names for the chosen settings file, into listed (kUserFileNameChars):
// the chosen file itself when the list accepts it (IsAcceptedListFilePath); else a copy of it made
// under an unused user file name (MakeUserSettingsFileName) in the user's settings folder, its
// attributes reset so the preset can be saved again. A file that holds the settings only under the
// driver's name (as the settings-file save writes them) is always listed as such a copy, which holds
// that section under the printer's name too, so that the preset applies the file's settings; the
// chosen file itself is never written. False with an empty buffer when the chosen file is larger
// than a settings file may be, no free name is left, or the copy fails.
bool MakeListablePresetFile(PrinterContext* context, const WCHAR* chosen, WCHAR* listed);

}  // namespace tavl
