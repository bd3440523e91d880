// The PresetKeepBuffers: the preset- and stamp-class settings of each preset entry kept after an
// apply, so that applying the entry again needs no file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Modes of KeepPresetItems.
enum : int {
    kPresetKeepForget = 0,   // every buffer dropped
    kPresetKeepRestore = 1,  // the entry's kept settings back into the context
    kPresetKeepKeep = 2,     // the context's settings into the entry's buffer
    kPresetKeepFreeAll = 3,  // every buffer freed
};

// presetKey is the entry's "PresetList%d" key (entries 0-15; others have no buffer). TRUE only when
// Restore put kept settings back.
BOOL KeepPresetItems(PrinterContext* context, const WCHAR* presetKey, int mode);

}  // namespace tavl
