// The HTML operating manual: its folder from the registry, and its index page opened through the
// shell.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// HKLM "Software\<model><language>": "BasePath" and "ManualPath" joined with one backslash into
// path. 0 on success; 87 for a missing argument; 111
// (ERROR_BUFFER_OVERFLOW) when a value or the joined path passes 259 characters; else the
// registry's error.
LONG GetManualPath(const WCHAR* model, const WCHAR* language, std::u16string* path);
// The manual's "op_guide\int\index.htm" under the registry's manual path, opened with the verb
// "open"; TRUE when the shell opened it. FALSE, with nothing opened, when the manual's path cannot be
// read or the page's full path passes 259 characters; a missing page is the shell's failure.
BOOL OpenHtmlManual(PrinterContext* context);

}  // namespace tavl
