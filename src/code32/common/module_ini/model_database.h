// The model database "zordb.ini" in the Windows folder: per model of the family its load DLL,
// resource DLL and version, kept in step with the package installer INI and the model INI.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// "LoadDll32" and "Version32" of the model's section of the package installer INI (each buffer
// with its capacity in characters; empty when absent).
void ReadInstallDllValues(const WCHAR* installIni, const WCHAR* model, WCHAR* loadDll, size_t loadDllChars,
                          WCHAR* version, size_t versionChars);
// "LoadDll", "ResDll" and "Version" of the model's section of the model database at zordbPath.
void ReadModelDatabaseValues(const WCHAR* model, WCHAR* loadDll, size_t loadDllChars, WCHAR* resDll,
                             size_t resDllChars, WCHAR* version, size_t versionChars, const WCHAR* zordbPath);

// Writes the entry of every model of the family list ("Models1", "Models2", ... of the model INI);
// FALSE when the model INI has no family list.
BOOL WriteAllModelDatabaseEntries(PrinterContext* context);
// The family's entries, or without a family list this model's own entry; FALSE when the model has
// no name.
BOOL WriteModelDatabaseEntry(PrinterContext* context);
// Rewrites the family's entries when one of them differs from its sources; FALSE when there is no
// family list.
BOOL IsModelDatabaseCurrent(PrinterContext* context);
// Brings the model database up to date (run when a device mode is converted); FALSE only when the
// model has no name.
BOOL UpdateModelDatabase(PrinterContext* context);

}  // namespace tavl
