// Owners the entry points hold for the length of one call.
#include "ui2k/sheets/entry_scopes.h"


#include <iterator>

#include "common/context/printer_context_open.h"
#include "common/system/spooler_queries.h"
#include "platform/spooler/winspool.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {
// Opens printers for the entry points and supplies the release calls of the handle and context
// owners. Opening walks the caller's list of access masks in order, and an install open first
// probes the printer to choose its one mask.
constexpr ACCESS_MASK kReadControl = 0x00020000;
constexpr ACCESS_MASK kUseWithReadControl = PRINTER_ACCESS_USE | kReadControl;
}  // namespace

void PrinterHandleTraits::Release(HANDLE printer) { ClosePrinter(printer); }
void ContextTraits::Release(PrinterContext* context) { ClosePrinterContext(context); }

OwnedPrinter OpenPrinterWithAccess(const WCHAR* name, const ACCESS_MASK* masks, size_t count) {
    OwnedPrinter printer;
    // OpenPrinterW takes a null name as the local print server, so null is refused here.
    if (!name) return printer;
    for (size_t i = 0; i < count; ++i) {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, masks[i]};
        if (OpenPrinterW(const_cast<LPWSTR>(name), printer.Receive(), &defaults)) return printer;
        printer.Detach();  // a failed open leaves no handle
    }
    return printer;
}

bool IsRemotePrinterName(const WCHAR* name) {
    const ACCESS_MASK masks[] = {kUseWithReadControl};
    const OwnedPrinter printer = OpenPrinterWithAccess(name, masks, std::size(masks));
    return printer && IsRemotePrinterHandle(printer.Get());
}

OwnedPrinter OpenPrinterForInstall(const WCHAR* name) {
    // A printer the probe cannot open counts as local and is tried with full access. The probe's
    // own handle is closed before the second open.
    const ACCESS_MASK masks[] = {IsRemotePrinterName(name) ? kUseWithReadControl : PRINTER_ALL_ACCESS};
    return OpenPrinterWithAccess(name, masks, std::size(masks));
}

}  // namespace tavl
