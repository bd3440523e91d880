// The HTML operating manual: its folder from the registry, and its index page opened through the
// shell only when that page exists inside the manual's folder.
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
// The manual's "op_guide\int\index.htm" opened with the verb "open"; TRUE when the shell opened it.
// Nothing is opened when the page is missing or its full path leaves the "BasePath" folder.
BOOL OpenHtmlManual(PrinterContext* context);

}  // namespace tavl
