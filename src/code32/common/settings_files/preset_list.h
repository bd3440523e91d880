// The user's presets: entries "PresetList%d" of the per-printer settings INI naming settings files,
// with a name and a comment each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Entries with keep buffers and applies by index: 0-15.
constexpr int kPresetListLimit = 16;
constexpr size_t kPresetKeyChars = 32;
// The preset number (tdmPresetNo) when no preset is selected, and the highest a preset can have.
constexpr LONG_PTR kNoPresetSelected = 255;
constexpr uint32_t kLastPresetNumber = 127;

enum class PresetKeyKind : int {
    Path = 0,     // "PresetList%d"
    Name = 1,     // "PresetList%dName"
    Comment = 2,  // "PresetList%dComment"
};

// Forms the key of entry n in buffer (kPresetKeyChars).
WCHAR* MakePresetKey(WCHAR* buffer, int n, PresetKeyKind kind);

// "Count", 0 when absent.
int GetPresetCount(PrinterContext* context);
// The fields of wdmPresetName (841) and wdmPresetComment (842) in the device mode.
BYTE* GetPresetNameField(PrinterContext* context);
BYTE* GetPresetCommentField(PrinterContext* context);

// Loads the preset part of the entry's file (kept settings of an earlier apply first; entry 0's
// file for an empty entry; a missing file or one that is not a settings file empties the entry,
// applies entry 0 and warns with message 10023), then the entry's name and comment. TRUE, except in
// the user interface for a file that is there but could not be read for now (another program holds
// it open): the user is warned with the system's text for a file in use, and the entry and the
// settings stay as they were; FALSE.
BOOL ApplyPreset(PrinterContext* context, const WCHAR* key);
// For n outside 0-15 only empties the name and comment.
BOOL ApplyPresetByIndex(PrinterContext* context, int n);
// The factory defaults of entry n: its "tsd" companion in the machine settings folder.
void ApplyPresetDefaults(PrinterContext* context, int n);
// Writes the settings into the entry's file and its name and comment keys; forgets kept settings.
BOOL SavePreset(PrinterContext* context, const WCHAR* key);
BOOL SavePresetByIndex(PrinterContext* context, int n);
BOOL AppendPresetEntry(PrinterContext* context, const WCHAR* file, const WCHAR* name, const WCHAR* comment);
BOOL ClearPresetList(PrinterContext* context);
// Gives entry n a new user file name when it names none or a default preset ("tsr") file.
void EnsureUserPresetFile(PrinterContext* context, int n);
// FALSE outside 0-15, else IsSettingsFileWritable of the entry's file.
BOOL IsPresetWritable(PrinterContext* context, int n);
// Every entry reset to its companion or written again in the current format, keeping each file's
// "Readonly"; the context's settings come back afterwards.
void RefreshAllPresets(PrinterContext* context);

}  // namespace tavl
