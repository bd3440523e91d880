// The PresetKeepBuffers: the preset- and stamp-class settings of each preset entry kept after an
// apply, so that applying the entry again needs no file.
#pragma once

#include "platform/win_types.h"

namespace tavl {

struct PrinterContext;

enum class PresetKeepMode : int {
    Forget = 0,   // every buffer dropped
    Restore = 1,  // the entry's kept settings back into the context
    Keep = 2,     // the context's settings into the entry's buffer
    FreeAll = 3,  // every buffer freed
};

// presetKey is the entry's "PresetList%d" key (entries 0-15; others have no buffer). TRUE only when
// Restore put kept settings back.
BOOL KeepPresetItems(PrinterContext* context, const WCHAR* presetKey, PresetKeepMode mode);

}  // namespace tavl
