// Re-applying the user quality a device mode selects.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The part mask a user quality's settings file is loaded with.
constexpr uint32_t kUserQualityLoadMask = 0x1010;

// When tdmUseUserMacro (176) is 1 and tdmUserPrintMacro (179) holds 32-39 or 160 (not in the
// application library), the path that the per-printer settings INI names under "QualityList<n>"
// (n = the code - 32) in the printer's section, empty when the key is missing; true then. False
// (path untouched) for any other choice.
bool GetUserQualityFilePath(PrinterContext* context, WCHAR* path, size_t capacity);
// Loads the selected user quality's settings file into the context; nothing when none is selected.
void ReapplyUserQuality(PrinterContext* context);

}  // namespace tavl
