// The user's stamps (watermarks) as entries of the per-printer settings INI ("Stamp%d%s").
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The index of the current stamp's entry, outside the counted entries.
constexpr int kCurrentStampIndex = 256;

// "StampCount" of the language section of the per-printer settings INI (0 when absent).
int GetStampCount(PrinterContext* context);
void SetStampCount(PrinterContext* context, int count);

void LoadStampSection(PrinterContext* context, const WCHAR* section);
// Saves the stamp settings into the section, then frees the preset keep buffers; false when the
// section was not written (the file refused it, e.g. for the INI's bound: the section is as it was).
bool SaveStampSection(PrinterContext* context, const WCHAR* section);
// Loads entry n and makes it the current stamp (tdmWmID).
void ApplyStamp(PrinterContext* context, int index);
// Saves the stamp settings as entry n (raising "StampCount" past it, except for the current
// stamp's entry) and makes n the current stamp; false when the entry's section was not written.
bool SaveStamp(PrinterContext* context, int index);
// Moves the later entries down by one and lowers the count; the context's settings are kept.
void DeleteStamp(PrinterContext* context, int index);
// Loads and saves every counted entry again; the context's settings are kept.
void RefreshAllStamps(PrinterContext* context);
// Loads the current stamp again when the stamp is on and its kind is one the model allows.
void ReapplyCurrentStamp(PrinterContext* context);

// Model defaults in the model INI.
int GetModelStampCount(PrinterContext* context);
void LoadModelStampSection(PrinterContext* context, const WCHAR* section);
void LoadModelStamp(PrinterContext* context, int index);

// Another settings file.
int ReadStampCount(PrinterContext* context, const WCHAR* file, const WCHAR* section);
void LoadStampSectionFromFile(PrinterContext* context, const WCHAR* file, const WCHAR* section);
void LoadStampFromFile(PrinterContext* context, const WCHAR* file, int index);

}  // namespace tavl
