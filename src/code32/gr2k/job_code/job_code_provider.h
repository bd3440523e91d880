// The job-code provider client: at the start of a document the renderer asks the job-control
// library ZORJC32.DLL for the job's values (user code, owner, passwords, document name, ...) and
// stores them in the job's settings, so that the job header carries them.
#pragma once

#include <cstdint>

#include "common/job_control/job_control_interface.h"
#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// The item mask the renderer asks for: types 1-5 and 8-11 (the fax values are never fetched).
constexpr uint32_t kJobCodeItemMask = 0x389F;

// When the common block is on, fetches the items of kJobCodeItemMask; always TRUE.
BOOL RunJobCodeProvider(PrinterContext* context, HANDLE printer, DWORD jobId);
// Opens a provider connection for the printer and stores each masked item that has a value in its
// setting. TRUE when a connection was opened and the items were processed, else FALSE. Every
// failure is quiet: settings without a fetched value keep what they had.
BOOL FetchJobCodeItems(PrinterContext* context, HANDLE printer, DWORD jobId, uint32_t itemMask);
// Reads one item's text through the interface of the version (JcGetValueEx with the user name from
// 0x103, JcGetValue before) into at most bufferBytes bytes of wide text, and converts it into
// ansiOut in Shift-JIS, the printer's character set on every machine (room for bufferBytes / 2 bytes,
// terminator included). TRUE when a value arrived.
BOOL FetchJobItemText(uint16_t version, const JobControlInterface* table, uint32_t connection, uint32_t type,
                      uint32_t bufferBytes, const WCHAR* userName, char* ansiOut);

}  // namespace tavl::gr
