// The handle of the Exc family: one printer, one context of its own, the value slots of the job
// commands and the base and change texts.
#pragma once

#include <cstdint>

#include "exclude/exc_handle.h"
#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
}

// The handle an application holds (TAVLExcHandle of the public header, tavl::exc::ExcSession
// here): a zero-filled allocation; fields in this order.
struct TAVLExcHandle {
    tavl::PrinterContext* context;  // replaced whenever the handle is reset with reopening
    HANDLE printer;
    uint32_t slotCount;             // always kSlotCount
    uint8_t* present;               // slot n - 1 belongs to setting n
    uint32_t* values;
    uint32_t baseLength;            // with its NUL; 0 when there is no base
    char* baseText;
    uint32_t changeLength;          // with its NUL; 0 when there is none
    char* changeText;
};

namespace tavl::exc {

// The access word of the contexts the Exc family opens.
constexpr uint32_t kExcAccessWord = 0x100000;

// Closes the handle's context (if any) and opens a new one over the printer's stored settings,
// with the device state and the job-control user code; 0, or -1 when the context cannot be opened.
int OpenExcContext(ExcSession* session, int queryDevice);
// Forgets slots, base and change; with reopen a fresh context (the result of OpenExcContext).
int ResetExcHandle(ExcSession* session, int reopen);
void ClearCommandChange(ExcSession* session);
// Closes a context the way the family does: parked contexts are destroyed too.
void CloseExcContext(PrinterContext* context);

// A printer name from the ANSI code page into wide characters (at most 259 and the NUL); false
// for a null name or one that does not fit.
bool WidePrinterName(const char* name, WCHAR (&wide)[260]);

}  // namespace tavl::exc
