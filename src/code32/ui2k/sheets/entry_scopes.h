// Owners the entry points hold for the length of one call: an open printer, an open context and the
// process-wide install flag, each released on every way out.
#pragma once

#include <cstdint>

#include "common/base/owned_handles.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

struct PrinterHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Release(HANDLE printer);
};
// A printer handle of OpenPrinterW, closed with ClosePrinter.
using OwnedPrinter = OwnedHandle<PrinterHandleTraits>;

struct ContextTraits {
    using Handle = PrinterContext*;
    static PrinterContext* Invalid() { return nullptr; }
    static void Release(PrinterContext* context);
};
// A printer context, closed with ClosePrinterContext.
using OwnedContext = OwnedHandle<ContextTraits>;

// Opens the printer with the first access mask of the list that succeeds; empty when none does.
OwnedPrinter OpenPrinterWithAccess(const WCHAR* name, const ACCESS_MASK* masks, size_t count);
// PRINTER_ACCESS_USE with READ_CONTROL (0x20008) for a printer whose information names a server,
// else PRINTER_ALL_ACCESS (0xF000C).
OwnedPrinter OpenPrinterForInstall(const WCHAR* name);
// Opens the printer with 0x20008 and asks whether it is a connection to another server; false for a
// null name or a printer that cannot be opened.
bool IsRemotePrinterName(const WCHAR* name);

}  // namespace tavl
