// Edits of the preset list entries from the maintenance and save dialogs: swaps, renames, the
// removal of the last entry, and names looked up. Every edit holds the settings mutex and drops
// the context's kept preset settings.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Option values of tdmPresetNo (and of the maintenance list's selection): no preset, entry 0.
constexpr LONG_PTR kNoPresetOption = 118;
constexpr LONG_PTR kFirstPresetOption = 119;

// Characters of one value of an entry.
constexpr size_t kPresetValueChars = 1024;

enum class PresetPart : int { File = 0, Name = 1, Comment = 2 };

// The entry's part into text (kPresetValueChars); empty for an index outside 0-15.
void ReadPresetListEntry(PrinterContext* context, int index, PresetPart part, WCHAR* text);
// Exchanges two values of the printer's section of the settings INI.
bool SwapIniValues(PrinterContext* context, const WCHAR* keyA, const WCHAR* keyB);
// Exchanges the file, name and comment of two entries.
bool SwapPresetEntries(PrinterContext* context, int indexA, int indexB);
bool WritePresetNameAndComment(PrinterContext* context, int index, const WCHAR* name, const WCHAR* comment);
// Empties the entry's values and lowers "Count" by one.
bool RemoveLastPresetEntry(PrinterContext* context, int index);
// Moves entry index to the end of the list and removes it; entry 0 stays.
bool DeletePresetEntry(PrinterContext* context, int index);
// The index of the entry with that name (exact); the preferred index when it carries the name,
// else the first; -1 when none.
int FindPresetByName(PrinterContext* context, const WCHAR* name, int preferred);
// With index -1, the later entry of the first pair with equal names; with an index, the name in
// the dialog's control 2177 compared with every other entry: index when index > 0, else the other
// entry. -1 without a duplicate.
int FindDuplicatePresetName(PrinterContext* context, HWND dialog, int index);

}  // namespace tavl
