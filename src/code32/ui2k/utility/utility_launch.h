// The package's two utility programs started from the sheets and at the start of a document, with
// their command lines (common/system/utility_command_lines.h).
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;

// The program file names of the model class (192-197); null for other classes.
const WCHAR* GetUtilityProgram1(uint8_t modelClass);
const WCHAR* GetUtilityProgram2(uint8_t modelClass);

// Starts the status utility for the printer (mode 0 or 1; another starts nothing); with wait 1
// returns when it has ended (bounded, see WaitForUtility). FALSE when nothing was started.
BOOL LaunchUtility(HANDLE printer, int mode, int wait);
// Function code 0 or 8: the status utility ("/R4" for 8); 1-7: the maintenance utility.
BOOL LaunchUtilityFromPage(PrinterContext* context, PageRecord* page, int code, int mode, int wait);
// Waits until the process is idle for input, then for its end, keeping the calling thread's windows painted, at most
// kUtilityWaitLimitMs; true when it ended.
bool WaitForUtility(HANDLE process);

constexpr DWORD kUtilityWaitLimitMs = 10u * 60u * 1000u;

}  // namespace tavl
