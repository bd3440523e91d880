// The held-job question: before a job is despooled on a printer that holds mismatched documents,
// the spooler asks the printer's driver (DevQueryPrintEx) whether the job can print.
#include <memory>
#include <string>
#include <vector>

#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "spooler/spooler_interface_dll.h"
#include "spooler/spooler_job_records.h"
#include "spooler/spooler_job_store.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {

bool DriverCanPrintJob(const std::u16string& printerName, const std::vector<BYTE>& devMode, std::u16string& reason) {
    using QueryPrintEntry = BOOL (*)(DEVQUERYPRINT_INFO*);
    reason.clear();
    PrinterRecord record;
    if (!LoadPrinter(printerName, record) || !(record.attributes & PRINTER_ATTRIBUTE_ENABLE_DEVQ)) return true;
    std::u16string name = printerName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return true;
    const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(printer, ClosePrinter);
    const InterfaceDll dll(printer);
    const auto query = dll.Find<QueryPrintEntry>("DevQueryPrintEx");
    if (!query) return true;
    // The driver writes at most the buffer's characters, its terminator among them.
    std::vector<BYTE> job = devMode;
    std::u16string text(kMaxJobStatusUnits + 1, u'\0');
    DEVQUERYPRINT_INFO info{sizeof(DEVQUERYPRINT_INFO), 1, printer,
                            job.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(job.data()), text.data(),
                            static_cast<DWORD>(text.size()), 0};
    if (query(&info)) return true;
    text.back() = u'\0';
    reason = text.c_str();
    return false;
}

}  // namespace tavl::platform::spooler
