// The user-code keys of the common-module INI "TV22J170.ini" in the printer's section.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

enum : int {
    kCommonUserCodeFromContext = 0,  // reset the keys, then write the context's code
    kCommonUserCodeOff = 2,          // mark the user code as not in use
};

// "UserCode", "UserCodeFIX" ("1" or "0", the same) and "UserCodeString" of the section named by
// sectionSource (the context's printer name when null). Mode 0 resets the three keys and writes
// the context's code when tdmLogCodeUse is on and tdmLogCode is not empty; mode 2 writes "0" to
// the first two. TRUE when a code was written in mode 0, always in mode 2.
BOOL WriteCommonUserCode(const WCHAR* sectionSource, int mode, PrinterContext* context);

}  // namespace tavl
