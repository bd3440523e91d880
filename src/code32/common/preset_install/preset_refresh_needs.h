// Operations of other areas that the preset refresh calls, declared with their final contracts.
#pragma once

#include "platform/win_types.h"

namespace tavl {

struct PrinterContext;

// "DefaultTst" of the printer's section of the settings INI into buffer (260 characters); FALSE
// when none is named.
BOOL GetUserDefaultBundleName(WCHAR* buffer, PrinterContext* context);

}  // namespace tavl
