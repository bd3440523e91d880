// Filling a settings file from another: a default preset's or quality's settings-folder copy from
// the listed file.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Replaces the target's [condition] and [disable] sections by the source's, loads the part of the
// source's settings that mask selects into the context and saves them into the target (language
// section read, printer section written), and copies the source's "Readonly" into the target's
// printer section. The context's settings are as before afterwards. FALSE only for a missing
// argument.
BOOL CopySettingsFile(const WCHAR* target, const WCHAR* source, uint32_t mask, PrinterContext* context);

}  // namespace tavl
