// The spooler's jobs: each job a printer has is a subkey "Jobs\<id>" of the printer's key with the
// job's owner and document name; GetJobW reports them at levels 1 and 2.
#include <string>

#include "files/file_errors.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winspool_jobs.h"
#include "registry/registry_access.h"
#include "spooler/spooler_packing.h"
#include "platform/security/advapi32.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

constexpr char16_t kUserNameValue[] = u"UserName";
constexpr char16_t kDocumentValue[] = u"Document";

std::u16string JobKeyPath(std::u16string_view printerName, DWORD jobId) {
    const std::string digits = std::to_string(jobId);
    return PrinterKeyPath(printerName) + u"\\Jobs\\" + std::u16string(digits.begin(), digits.end());
}

// What the store keeps of a job.
struct JobRecord {
    DWORD id;
    std::u16string user;
    std::u16string document;
};

// The fields levels 1 and 2 share, in the same names.
template <typename Info>
void FillCommonJobFields(InfoPacker& packer, const JobRecord& job, const std::u16string& printerName, Info& info) {
    info.JobId = job.id;
    info.pPrinterName = packer.AddString(printerName);
    info.pUserName = packer.AddOptionalString(job.user);
    info.pDocument = packer.AddOptionalString(job.document);
    info.Priority = 1;
}

}  // namespace
}  // namespace tavl::platform::spooler

using namespace tavl::platform;
using namespace tavl::platform::spooler;

BOOL GetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    if (!handle) return Fail(ERROR_INVALID_HANDLE);
    if (level != 1 && level != 2) return Fail(kErrorInvalidLevel);
    if (!needed || (!buffer && size > 0)) return Fail(ERROR_INVALID_PARAMETER);
    registry::ScopedKey key;
    PrinterRecord printerRecord;
    if (key.Open(HKEY_LOCAL_MACHINE, JobKeyPath(handle->Name(), jobId)) != ERROR_SUCCESS ||
        !LoadPrinter(handle->Name(), printerRecord)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const JobRecord job{jobId, registry::ReadString(key.Get(), kUserNameValue),
                        registry::ReadString(key.Get(), kDocumentValue)};
    if (level == 1) {
        return PackInfo<JOB_INFO_1W>(buffer, size, needed, [&](InfoPacker& packer, JOB_INFO_1W& info) {
            FillCommonJobFields(packer, job, handle->Name(), info);
        });
    }
    return PackInfo<JOB_INFO_2W>(buffer, size, needed, [&](InfoPacker& packer, JOB_INFO_2W& info) {
        FillCommonJobFields(packer, job, handle->Name(), info);
        info.pNotifyName = packer.AddOptionalString(job.user);
        info.pDatatype = packer.AddOptionalString(printerRecord.datatype);
        info.pPrintProcessor = packer.AddOptionalString(printerRecord.printProcessor);
        info.pParameters = packer.AddOptionalString(printerRecord.parameters);
        info.pDriverName = packer.AddOptionalString(printerRecord.driverName);
        info.pDevMode = reinterpret_cast<DEVMODEW*>(packer.AddBytes(printerRecord.devMode));
        info.StartTime = printerRecord.startTime;
        info.UntilTime = printerRecord.untilTime;
    });
}

namespace tavl::machine {

bool AddPrintJob(const std::u16string& printerName, DWORD jobId, const std::u16string& userName,
                 const std::u16string& documentName) {
    platform::spooler::PrinterRecord printer;
    if (!platform::spooler::LoadPrinter(printerName, printer)) return false;
    platform::registry::ScopedKey key;
    if (key.Create(HKEY_LOCAL_MACHINE, platform::spooler::JobKeyPath(printerName, jobId)) != ERROR_SUCCESS) return false;
    return platform::registry::WriteString(key.Get(), platform::spooler::kUserNameValue, userName) == ERROR_SUCCESS &&
           platform::registry::WriteString(key.Get(), platform::spooler::kDocumentValue, documentName) == ERROR_SUCCESS;
}

}  // namespace tavl::machine
