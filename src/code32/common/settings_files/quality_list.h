// The user's qualities: entries "QualityList%d" of the per-printer settings INI naming settings
// files, with a name each.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Forms "QualityList%d" in buffer (kPresetKeyChars).
WCHAR* MakeQualityKey(WCHAR* buffer, int n);

// "QualityCount", 0 when absent.
int GetQualityCount(PrinterContext* context);
// Loads the quality part of the entry's file and sets wdmUserSetName from the entry's name.
BOOL ApplyQuality(PrinterContext* context, const WCHAR* key);
bool ApplyQualityByIndex(PrinterContext* context, int index);
// The entry's "tsq" companion in the context's settings folder, read from its language section.
BOOL ApplyQualityDefaults(PrinterContext* context, const WCHAR* key);
// Writes the quality part into the entry's file, and the entry's name from the quality page's name
// control when it has a text.
BOOL SaveQuality(PrinterContext* context, const WCHAR* key);
BOOL SaveQualityByIndex(PrinterContext* context, int index);
// Every entry filled from its companion and written again; the context's settings come back.
void RefreshAllQualities(PrinterContext* context);

}  // namespace tavl
