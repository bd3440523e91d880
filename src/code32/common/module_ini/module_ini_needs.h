// Operations of other areas that the common-module INI calls, declared with their final contracts.
#pragma once

#include "platform/win_types.h"

namespace tavl {

struct PrinterContext;

// "UserCode", "UserCodeFIX" and "UserCodeString" of the common-module INI's section named by
// sectionSource; mode 0 resets them and writes the context's code when tdmLogCodeUse is on.
BOOL WriteCommonUserCode(const WCHAR* sectionSource, int mode, PrinterContext* context);

}  // namespace tavl
