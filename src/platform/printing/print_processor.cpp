// The print processor's stand-in (OpenPrintProcessor, PrintDocumentOnPrintProcessor,
// ClosePrintProcessor): it plays a job's spool file on a printer context of its own, opened on the
// job's printer with the job's device mode, as Windows' print processor plays an EMF job: the
// recorded escapes, the driver's StartDoc with the document's name (the spool file's record of it),
// each page's drawing records,
// and the document's end. The application's document events are not sent again. Only the spooler
// runs it, for a job it started: the entries take a job only while the spooler hands it over
// (HandJobToPrintProcessor), as on Windows the print processor is loaded by the spooler and called
// by nobody else.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/base/kernel32.h"
#include "platform/spooler/winsplp.h"
#include "printing/printer_dc.h"
#include "printing/spool_file.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "security/security_token.h"
#include "spooler/spooler_job_ids.h"
#include "spooler/spooler_job_records.h"

namespace tavl::platform::printing {
namespace {

// The whole spool file; nullopt when it cannot be read or passes the file bound.
std::optional<std::vector<uint8_t>> ReadSpool(const std::u16string& path) {
    const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const uint64_t size = uint64_t{high} << 32 | low;
    std::optional<std::vector<uint8_t>> bytes;
    if (low != INVALID_FILE_SIZE && size > kMaxSpoolFileBytes) SetLastError(ERROR_INVALID_DATA);
    if (low != INVALID_FILE_SIZE && size <= kMaxSpoolFileBytes) {
        bytes.emplace(static_cast<size_t>(size));
        DWORD read = 0;
        if (!ReadFile(file, bytes->data(), static_cast<DWORD>(size), &read, nullptr) || read != size) bytes.reset();
    }
    CloseHandle(file);
    return bytes;
}

// Whether a device mode's own sizes cover exactly its bytes.
bool HoldsWholeDevMode(const std::vector<uint8_t>& devMode) {
    if (devMode.size() < sizeof(DEVMODEW)) return false;
    DEVMODEW fields;
    std::memcpy(&fields, devMode.data(), sizeof fields);
    return size_t{fields.dmSize} + fields.dmDriverExtra == devMode.size();
}

// Plays the checked file's items on the context.
bool PlayItems(HDC dc, PrinterDc& context, SpoolFileReader& reader, DWORD jobId, const std::u16string& documentName) {
    SpooledItem item;
    bool played = true;
    for (;;) {
        switch (reader.Next(item)) {
            case SpoolFileReader::Item::Escape:
                ExtEscape(dc, item.escape.code, static_cast<int>(item.escape.input.size()),
                          reinterpret_cast<LPCSTR>(item.escape.input.data()), 0, nullptr);
                break;
            case SpoolFileReader::Item::StartDoc:
                if (!StartDriverDocument(context, documentName, jobId)) return false;
                break;
            case SpoolFileReader::Item::ResetDc:
                if (!HoldsWholeDevMode(item.devMode) ||
                    !ResetDCW(dc, reinterpret_cast<const DEVMODEW*>(item.devMode.data()))) {
                    return false;
                }
                break;
            case SpoolFileReader::Item::Page:
                if (StartPage(dc) <= 0) return false;
                context.page = std::move(item.page);
                item.page.clear();
                played = EndPage(dc) > 0 && played;
                break;
            case SpoolFileReader::Item::End: return EndDoc(dc) > 0 && played;
            case SpoolFileReader::Item::Malformed: return false;
        }
    }
}

}  // namespace

bool PlaySpoolFile(const std::u16string& printerName, DWORD jobId, const std::u16string& spoolPath) {
    const std::optional<std::vector<uint8_t>> bytes = ReadSpool(spoolPath);
    if (!bytes) return false;  // the file's own error stands (ERROR_INVALID_DATA past the bound)
    // The whole file is checked first, so that a file that does not read whole prints nothing.
    if (!CheckSpoolFile(*bytes)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    SpoolFileReader reader(*bytes);
    SpoolDocument document;
    if (!reader.ReadStart(document)) return false;
    // The device mode's own sizes must cover exactly the bytes the file holds for it.
    if (!HoldsWholeDevMode(document.devMode)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    const HDC dc = CreatePrinterDc(printerName, reinterpret_cast<const DEVMODEW*>(document.devMode.data()),
                                   DocumentEvents::None);
    PrinterDc* context = dc ? FindPrinterDc(dc) : nullptr;
    if (!context) return false;
    const bool played = PlayItems(dc, *context, reader, jobId, document.name);
    DeleteDC(dc);
    return played;
}

}  // namespace tavl::platform::printing

namespace {

// An open print processor: the job it prints.
struct PrintProcessor {
    std::u16string printerName;
    DWORD jobId = 0;
    std::u16string spoolPath;
};

std::mutex& ProcessorLock() {
    static std::mutex lock;
    return lock;
}
std::map<HANDLE, std::unique_ptr<PrintProcessor>>& Processors() {
    static std::map<HANDLE, std::unique_ptr<PrintProcessor>> processors;
    return processors;
}

// The job the spooler is handing to its print processor on this thread; none elsewhere.
thread_local const PrintProcessor* handedJob = nullptr;

// Whether the thread's handed job is this one.
bool IsHandedJob(std::u16string_view printerName, DWORD jobId) {
    return handedJob && handedJob->jobId == jobId && handedJob->printerName == printerName;
}

}  // namespace

namespace tavl::platform::printing {

bool HandJobToPrintProcessor(const std::u16string& printerName, DWORD jobId, const std::u16string& jobDatatype,
                             const std::u16string& spoolPath) {
    const PrintProcessor job{printerName, jobId, spoolPath};
    handedJob = &job;
    std::u16string printer = printerName, datatype = jobDatatype, document = spoolPath;
    PRINTPROCESSOROPENDATA openData{nullptr, datatype.data(), nullptr, nullptr, jobId, nullptr, printer.data()};
    const HANDLE processor = OpenPrintProcessor(printer.data(), &openData);
    const bool printed = processor && PrintDocumentOnPrintProcessor(processor, document.data());
    const DWORD error = GetLastError();
    if (processor) ClosePrintProcessor(processor);
    handedJob = nullptr;
    SetLastError(error);
    return printed;
}

}  // namespace tavl::platform::printing

namespace tavl::machine {

bool PrintSpoolFileAsJob(const std::u16string& printerName, const std::u16string& spoolPath,
                         const std::u16string& datatype) {
    const DWORD jobId = platform::spooler::NextMachineJobId();
    if (jobId == 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    char16_t user[257] = {};
    DWORD size = 257;
    if (!GetUserNameW(user, &size) || !platform::spooler::RecordJob(printerName, jobId, user, spoolPath)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return false;
    }
    const bool printed = platform::printing::HandJobToPrintProcessor(printerName, jobId, datatype, spoolPath);
    const DWORD error = GetLastError();
    platform::spooler::ForgetJob(printerName, jobId);
    SetLastError(error);
    return printed;
}

}  // namespace tavl::machine

extern "C" {

WINAPI_EXPORT HANDLE OpenPrintProcessor(LPWSTR printerName, PRINTPROCESSOROPENDATA* openData) {
    if (!printerName || !openData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the spooler opens its print processor, for the job it is handing over.
    if (!IsHandedJob(printerName, openData->JobId)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (!openData->pDatatype || !std::u16string_view(openData->pDatatype).starts_with(u"NT EMF")) {
        SetLastError(ERROR_INVALID_DATATYPE);
        return nullptr;
    }
    auto processor = std::make_unique<PrintProcessor>(*handedJob);
    const auto handle = reinterpret_cast<HANDLE>(processor.get());
    std::lock_guard<std::mutex> guard(ProcessorLock());
    Processors()[handle] = std::move(processor);
    return handle;
}

WINAPI_EXPORT BOOL PrintDocumentOnPrintProcessor(HANDLE processor, LPWSTR documentName) {
    PrintProcessor job;
    {
        std::lock_guard<std::mutex> guard(ProcessorLock());
        auto found = Processors().find(processor);
        if (found == Processors().end() || !documentName) {
            SetLastError(found == Processors().end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        job = *found->second;
    }
    // The job is played only while the spooler hands it over, and only from the spool file it wrote.
    if (!IsHandedJob(job.printerName, job.jobId)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (job.spoolPath != std::u16string_view(documentName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The spooler plays the job for its client.
    const tavl::platform::SpoolerClientScope spooler;
    return tavl::platform::printing::PlaySpoolFile(job.printerName, job.jobId, job.spoolPath) ? TRUE : FALSE;
}

WINAPI_EXPORT BOOL ClosePrintProcessor(HANDLE processor) {
    std::lock_guard<std::mutex> guard(ProcessorLock());
    if (Processors().erase(processor) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
