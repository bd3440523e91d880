// The expander programs the model INI's "Expand File" section asks to run at each install.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Starts each program "SystemDir%d" (working folder: the system directory) and then each
// "DriverDir%d" (the driver directory) of the section, hidden and with an empty command line, and
// waits for it to end, however long it takes: the install goes on only once the files the programs
// unpack exist. Only bare file names of files in the driver directory are run; other values and
// programs that cannot be started are skipped.
void RunExpandFiles(PrinterContext* context);

}  // namespace tavl
