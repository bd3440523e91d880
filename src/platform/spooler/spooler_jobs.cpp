// The spooler's jobs: each job a printer has is a subkey "Jobs\<id>" of the printer's key with the
// job's owner and document name, its status and the process that prints it; GetJobW reports them at
// levels 1 and 2. A job's record goes when its document ends, or when its process is found ended.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_errors.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winspool_jobs.h"
#include "registry/registry_access.h"
#include "security/security_token.h"
#include "spooler/spooler_packing.h"
#include "platform/security/advapi32.h"
#include "spooler/spooler_job_records.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

constexpr char16_t kUserNameValue[] = u"UserName";
constexpr char16_t kDocumentValue[] = u"Document";
constexpr char16_t kStatusValue[] = u"Status";
// The process printing the job: its host process id and start time (4 + 8 bytes, little-endian).
constexpr char16_t kProcessValue[] = u"Process";
constexpr size_t kProcessBytes = 12;

std::u16string JobsKeyPath(std::u16string_view printerName) { return PrinterKeyPath(printerName) + u"\\Jobs"; }

std::u16string JobKeyPath(std::u16string_view printerName, DWORD jobId) {
    const std::string digits = std::to_string(jobId);
    return JobsKeyPath(printerName) + u"\\" + std::u16string(digits.begin(), digits.end());
}

// When a running process started (clock ticks since boot, field 22 of /proc/<pid>/stat), which
// tells it from a later process given the same id; none when no such process runs (an ended
// process not yet waited for counts as ended).
std::optional<uint64_t> ProcessStart(uint32_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!stat || !std::getline(stat, text)) return std::nullopt;
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string state;
    fields >> state;  // field 3
    if (state == "Z" || state == "X" || state == "x") return std::nullopt;
    std::string field;
    for (int number = 4; number <= 22 && fields >> field; ++number) {
        if (number == 22) return std::strtoull(field.c_str(), nullptr, 10);
    }
    return std::nullopt;
}

// The calling process as a job record names it; empty when its start cannot be read.
std::vector<BYTE> ThisProcess() {
    const uint32_t pid = static_cast<uint32_t>(getpid());
    const std::optional<uint64_t> started = ProcessStart(pid);
    if (!started) return {};
    const uint64_t start = *started;
    std::vector<BYTE> bytes(kProcessBytes);
    std::memcpy(bytes.data(), &pid, sizeof pid);
    std::memcpy(bytes.data() + sizeof pid, &start, sizeof start);
    return bytes;
}

// Whether the process a job record names has ended; a record without a process (or with one this
// machine cannot read) is kept.
bool OwnerEnded(const registry::Key& job) {
    const registry::Value* value = job.FindValue(kProcessValue);
    if (!value || value->type != REG_BINARY || value->data.size() != kProcessBytes) return false;
    uint32_t pid = 0;
    uint64_t start = 0;
    std::memcpy(&pid, value->data.data(), sizeof pid);
    std::memcpy(&start, value->data.data() + sizeof pid, sizeof start);
    const std::optional<uint64_t> running = ProcessStart(pid);
    return !running || *running != start;
}

// Removes the printer's job records whose processes have ended.
void ForgetJobsOfEndedProcesses(std::u16string_view printerName) {
    std::vector<std::u16string> ended;
    registry::ReadKeyAt(HKEY_LOCAL_MACHINE, JobsKeyPath(printerName), [&](const registry::Key& jobs) -> LONG {
        for (const auto& job : jobs.Subkeys()) {
            if (OwnerEnded(*job)) ended.push_back(job->Name());
        }
        return ERROR_SUCCESS;
    });
    for (const std::u16string& name : ended) {
        registry::DeleteKeyTree(HKEY_LOCAL_MACHINE, JobsKeyPath(printerName) + u"\\" + name);
    }
}

// What the store keeps of a job.
struct JobRecord {
    DWORD id;
    std::u16string user;
    std::u16string document;
    DWORD status;
};

// The fields levels 1 and 2 share, in the same names.
template <typename Info>
void FillCommonJobFields(InfoPacker& packer, const JobRecord& job, const std::u16string& printerName, Info& info) {
    info.JobId = job.id;
    info.pPrinterName = packer.AddString(printerName);
    info.pUserName = packer.AddOptionalString(job.user);
    info.pDocument = packer.AddOptionalString(job.document);
    info.Status = job.status;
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
                        registry::ReadString(key.Get(), kDocumentValue),
                        registry::ReadDword(key.Get(), kStatusValue, 0)};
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

namespace tavl::platform::spooler {

bool RecordJob(std::u16string_view printerName, DWORD jobId, const std::u16string& userName,
               const std::u16string& documentName) {
    PrinterRecord printer;
    if (!LoadPrinter(printerName, printer)) return false;
    // The queue is the spooler's: it records its clients' jobs as itself.
    const SystemIdentityScope spooler;
    ForgetJobsOfEndedProcesses(printerName);
    registry::ScopedKey key;
    if (key.Create(HKEY_LOCAL_MACHINE, JobKeyPath(printerName, jobId)) != ERROR_SUCCESS) return false;
    bool recorded = registry::WriteString(key.Get(), kUserNameValue, userName) == ERROR_SUCCESS &&
                          registry::WriteString(key.Get(), kDocumentValue, documentName) == ERROR_SUCCESS &&
                          registry::WriteDword(key.Get(), kStatusValue, JOB_STATUS_SPOOLING) == ERROR_SUCCESS;
    // A process whose start cannot be read is not named: its jobs go only when their documents end.
    const std::vector<BYTE> process = ThisProcess();
    if (recorded && !process.empty()) {
        recorded = registry::WriteValue(key.Get(), kProcessValue, REG_BINARY, process) == ERROR_SUCCESS;
    }
    key.Reset();
    if (!recorded) ForgetJob(printerName, jobId);
    return recorded;
}

void MarkJobDeleting(std::u16string_view printerName, DWORD jobId) {
    // Only a job still recorded is marked: the record is never made again.
    const SystemIdentityScope spooler;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(printerName, jobId).c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &key) != ERROR_SUCCESS) {
        return;
    }
    const DWORD status = registry::ReadDword(key, kStatusValue, 0);
    registry::WriteDword(key, kStatusValue, (status & ~JOB_STATUS_SPOOLING) | JOB_STATUS_DELETING);
    RegCloseKey(key);
}

void ForgetJob(std::u16string_view printerName, DWORD jobId) {
    const SystemIdentityScope spooler;
    registry::DeleteKeyTree(HKEY_LOCAL_MACHINE, JobKeyPath(printerName, jobId));
}

}  // namespace tavl::platform::spooler

namespace tavl::machine {

bool AddPrintJob(const std::u16string& printerName, DWORD jobId, const std::u16string& userName,
                 const std::u16string& documentName) {
    return platform::spooler::RecordJob(printerName, jobId, userName, documentName);
}

}  // namespace tavl::machine
