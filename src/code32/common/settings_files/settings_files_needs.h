// Operations of other areas that the settings files and the user lists call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in settings_files_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Install and locale defaults (the job-control exchange is common/job_control/job_control.h) --
// Sets tdmLocaleID from the system's locale; its result.
BOOL ApplyLocaleDefaults(PrinterContext* context);
// The driver directory's copy of a quality file: driver directory + file-name part, extension "tsq".
BOOL MakeDriverQualityFilePath(WCHAR* target, const WCHAR* source, PrinterContext* context);
// Copies the part of the settings of source into target.
BOOL CopySettingsFile(const WCHAR* target, const WCHAR* source, uint32_t mask, PrinterContext* context);
// "DefaultTst" of the model INI's language section into buffer (capacity characters); FALSE when
// none is named.
BOOL GetModelDefaultBundleName(PrinterContext* context, WCHAR* buffer, size_t capacity);
// A path that is not full becomes the driver directory plus the path; returns buffer.
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int ignored, PrinterContext* context);

}  // namespace tavl
