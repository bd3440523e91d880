// Operations of other areas that the custom paper sizes and stamps call.
#pragma once

#include <cstdint>

#include "common/model_tables/value_lists.h"
#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in user_lists_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Settings files -------------------------------------------------------------------------------
// Loads (saves) the settings that the part mask selects from (into) the INI file at path, in the
// section the mask chooses; the printer name stands for the printer's own section.
BOOL LoadSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);
BOOL SaveSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);

// ---- Presets ---------------------------------------------------------------------------------------
enum class PresetKeepMode : int {
    Forget = 0,   // every buffer dropped
    Restore = 1,  // the entry's kept settings back into the context
    Keep = 2,     // the context's settings into the entry's buffer
    FreeAll = 3,  // every buffer freed
};
// presetKey is the entry's "PresetList%d" key. TRUE only when Restore put kept settings back.
BOOL KeepPresetItems(PrinterContext* context, const WCHAR* presetKey, PresetKeepMode mode);

}  // namespace tavl
