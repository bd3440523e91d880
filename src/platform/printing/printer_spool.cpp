// EMF spooling of a printer context: whether the printer spools, and the job's spool file in the
// spool folder ("<job id>.SPL"), written as the document goes and handed to the print processor
// when it ends.
#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "printing/printer_dc.h"
#include "printing/spool_file.h"
#include "spooler/spooler_job_files.h"
#include "spooler/spooler_job_records.h"

namespace tavl::platform::printing {
namespace {

constexpr char16_t kEmfDatatypePrefix[] = u"NT EMF";

bool WriteAll(HANDLE file, const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, piece, &written, nullptr) || written != piece) return false;
        at += piece;
    }
    return true;
}

}  // namespace

std::u16string PrinterDatatype(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed < sizeof(PRINTER_INFO_2W) || !GetPrinterW(printer, 2, info.data(), needed, &needed)) return {};
    const auto* printerInfo = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    return printerInfo->pDatatype ? printerInfo->pDatatype : u"";
}

bool SpoolsEmf(const std::u16string& datatype) { return datatype.starts_with(kEmfDatatypePrefix); }

bool AppendSpool(PrinterDc& context, const std::vector<uint8_t>& bytes) {
    if (context.spoolFailed) return false;
    if (bytes.empty() || context.spoolBytes + context.spoolPending.size() + bytes.size() > kMaxSpoolFileBytes) {
        context.spoolFailed = true;
        return false;
    }
    if (!context.spoolFile) {
        context.spoolPending.insert(context.spoolPending.end(), bytes.begin(), bytes.end());
        return true;
    }
    if (!WriteAll(context.spoolFile, bytes)) {
        context.spoolFailed = true;
        return false;
    }
    context.spoolBytes += bytes.size();
    return true;
}

bool OpenSpoolFile(PrinterDc& context, const std::u16string& documentName) {
    context.spoolPath = spooler::JobSpoolPath(context.jobId);
    if (context.spoolPath.empty()) return false;
    // The spooler writes the job for its client: the spool folder lets no user in.
    const HANDLE file = spooler::CreateClientJobFile(context.spoolPath, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return false;
    context.spoolFile = file;
    context.spoolDevMode = context.devMode;
    // Names past the file's bound are cut: the driver takes the job's name from the spooler anyway.
    const std::u16string name = documentName.substr(0, kMaxSpoolNameUnits);
    const std::vector<uint8_t> pending = std::move(context.spoolPending);
    context.spoolPending.clear();
    return AppendSpool(context, EncodeSpoolStart({context.devMode, name})) && (pending.empty() || AppendSpool(context, pending)) &&
           AppendSpool(context, EncodeSpoolMarker(kSpoolStartDoc));
}

bool FinishSpoolFile(PrinterDc& context, bool print) {
    bool done = !print || AppendSpool(context, EncodeSpoolMarker(kSpoolEnd));
    if (context.spoolFile) CloseHandle(context.spoolFile);
    context.spoolFile = nullptr;
    done = done && !context.spoolFailed;
    // The job is ready to be despooled: the driver is asked first when the printer holds mismatched
    // documents, and a job it refuses waits in the queue with its spool file.
    std::u16string reason;
    if (print && done && !spooler::DriverCanPrintJob(context.printerName, context.spoolDevMode, reason)) {
        context.jobHeld = spooler::HoldJob(context.printerName, context.jobId, reason);
        done = context.jobHeld;
    } else if (print && done) {
        // The spooler hands the finished job to the print processor, as it does an EMF job.
        done = HandJobToPrintProcessor(context.printerName, context.jobId, context.spoolDatatype, context.spoolPath);
    }
    // The file goes once its job has printed or failed, as the spooler keeps no printed documents.
    if (!context.spoolPath.empty() && !context.jobHeld) spooler::DeleteJobFile(context.spoolPath);
    context.spoolPath.clear();
    context.spoolPending.clear();
    context.spoolDevMode.clear();
    context.spoolBytes = 0;
    context.spoolFailed = false;
    context.spooling = false;
    return done;
}

}  // namespace tavl::platform::printing
