// Sections of the custom-size and stamp entries and their counts in the per-printer settings INI
// and the model INI.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Settings-file part masks of the entries.
constexpr uint32_t kStampPart = 0x20;
constexpr uint32_t kFreeSizePart = 0x80;
constexpr uint32_t kSourceFreeSizePart = 0x200;

constexpr size_t kSectionChars = 64;

// "FreeSize%d%s" and "Stamp%d%s" with the language code of setting 169; return section.
WCHAR* MakeFreeSizeSection(PrinterContext* context, int index, WCHAR (&section)[kSectionChars]);
WCHAR* MakeStampSection(PrinterContext* context, int index, WCHAR (&section)[kSectionChars]);

// Loads (saves) one section of a settings file with the part mask: the section name stands in
// for the context's printer name for the one call. The result of the settings-file call.
BOOL LoadEntrySection(PrinterContext* context, const WCHAR* path, const WCHAR* section, uint32_t mask);
BOOL SaveEntrySection(PrinterContext* context, const WCHAR* path, const WCHAR* section, uint32_t mask);

// The INI files are outside input (a model INI, or a settings INI any user may edit): the counts of
// their custom-size and stamp lists are taken at most this far, so no count drives a loop past them.
constexpr int kMostListEntries = 256;

// A count key ("StampCount", "FreeSizeCount") of the language section of a file, held to
// 0-kMostListEntries; 0 when absent.
int ReadEntryCount(PrinterContext* context, const WCHAR* path, const WCHAR* key);
// Writes the count as decimal text into the language section of the per-printer settings INI.
void WriteEntryCount(PrinterContext* context, const WCHAR* key, int count);

constexpr WCHAR kStampCountKey[] = u"StampCount";
constexpr WCHAR kFreeSizeCountKey[] = u"FreeSizeCount";

}  // namespace tavl
