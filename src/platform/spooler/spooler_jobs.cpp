// The spooler's jobs: each job being printed has a record of its own in the spooler's job store
// (spooler_job_store.h) with its printer, owner and document name, its status and the process that
// prints it (none for a job held in the queue); GetJobW and EnumJobsW report them at levels 1 and 2.
// A job's record goes when its document ends, or when its process is found ended; a held job's
// when its printer is deleted.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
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
#include "registry/registry_names.h"
#include "security/security_token.h"
#include "spooler/spooler_packing.h"
#include "platform/security/advapi32.h"
#include "spooler/spooler_job_files.h"
#include "spooler/spooler_job_records.h"
#include "spooler/spooler_job_store.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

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

// Whether the process job jobId's record names has ended; a record without a process is kept.
bool OwnerEnded(DWORD jobId) {
    const std::optional<JobProcess> process = ReadJobProcess(jobId);
    if (!process) return false;
    const std::optional<uint64_t> running = ProcessStart(process->id);
    return !running || *running != process->start;
}

// Whether two names are one printer's (its key's name, without regard to case).
bool SamePrinter(std::u16string_view one, std::u16string_view other) {
    return registry::FoldName(PrinterKeyPath(one)) == registry::FoldName(PrinterKeyPath(other));
}

// Removes the records of jobs whose processes have ended: they are jobs whose document never ended.
void ForgetJobsOfEndedProcesses() {
    for (const DWORD id : RecordedJobIds()) {
        if (OwnerEnded(id)) RemoveJobRecord(id);
    }
}

// Drops the printer's "Jobs" key, where job records were kept in the registry before they had a
// store of their own: on a machine that printed before, the key's leftover records (document
// names of any length among them) would stay in the hive every program reads.
void DropRegistryJobs(std::u16string_view printerName) {
    const std::u16string jobs = PrinterKeyPath(printerName) + u"\\Jobs";
    if (registry::ReadKeyAt(HKEY_LOCAL_MACHINE, jobs, [](const registry::Key&) { return LONG{ERROR_SUCCESS}; }) !=
        ERROR_SUCCESS) {
        return;
    }
    const SystemIdentityScope spooler;
    registry::DeleteKeyTree(HKEY_LOCAL_MACHINE, jobs);
}

// The job of the printer; nullopt when the printer has no such job.
std::optional<JobRecord> PrinterJob(std::u16string_view printerName, DWORD jobId) {
    std::optional<JobRecord> job = ReadJobRecord(jobId);
    if (job && !SamePrinter(job->printer, printerName)) job.reset();
    return job;
}

// A job of a printer's queue: its id, its record and its place in the queue (from 1).
struct QueuedJob {
    DWORD id;
    JobRecord record;
    DWORD position;
};

// The printer's jobs in the order they were started (their ids ascending).
std::vector<QueuedJob> PrinterQueue(std::u16string_view printerName) {
    std::vector<DWORD> ids = RecordedJobIds();
    std::sort(ids.begin(), ids.end());
    std::vector<QueuedJob> queue;
    for (const DWORD id : ids) {
        std::optional<JobRecord> job = PrinterJob(printerName, id);
        if (job) queue.push_back({id, std::move(*job), static_cast<DWORD>(queue.size() + 1)});
    }
    return queue;
}

DWORD QueuePosition(std::u16string_view printerName, DWORD jobId) {
    for (const QueuedJob& job : PrinterQueue(printerName)) {
        if (job.id == jobId) return job.position;
    }
    return 0;
}

// The fields levels 1 and 2 share, in the same names.
template <typename Info>
void FillCommonJobFields(InfoPacker& packer, const QueuedJob& queued, const std::u16string& printerName, Info& info) {
    const JobRecord& job = queued.record;
    info.JobId = queued.id;
    info.pPrinterName = packer.AddString(printerName);
    info.pUserName = packer.AddOptionalString(job.user);
    info.pDocument = packer.AddOptionalString(job.document);
    info.pStatus = packer.AddOptionalString(job.statusText);
    info.Status = job.status;
    info.Priority = 1;
    info.Position = queued.position;
}

void FillJobInfo1(InfoPacker& packer, const QueuedJob& job, const std::u16string& printerName, JOB_INFO_1W& info) {
    FillCommonJobFields(packer, job, printerName, info);
}

void FillJobInfo2(InfoPacker& packer, const QueuedJob& job, const std::u16string& printerName,
                  const PrinterRecord& printerRecord, JOB_INFO_2W& info) {
    FillCommonJobFields(packer, job, printerName, info);
    info.pNotifyName = packer.AddOptionalString(job.record.user);
    info.pDatatype = packer.AddOptionalString(printerRecord.datatype);
    info.pPrintProcessor = packer.AddOptionalString(printerRecord.printProcessor);
    info.pParameters = packer.AddOptionalString(printerRecord.parameters);
    info.pDriverName = packer.AddOptionalString(printerRecord.driverName);
    info.pDevMode = reinterpret_cast<DEVMODEW*>(packer.AddBytes(printerRecord.devMode));
    info.StartTime = printerRecord.startTime;
    info.UntilTime = printerRecord.untilTime;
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
    PrinterRecord printerRecord;
    const std::optional<JobRecord> found = PrinterJob(handle->Name(), jobId);
    if (!found || !LoadPrinter(handle->Name(), printerRecord)) return Fail(ERROR_INVALID_PARAMETER);
    const QueuedJob job{jobId, *found, QueuePosition(handle->Name(), jobId)};
    if (level == 1) {
        return PackInfo<JOB_INFO_1W>(buffer, size, needed, [&](InfoPacker& packer, JOB_INFO_1W& info) {
            FillJobInfo1(packer, job, handle->Name(), info);
        });
    }
    return PackInfo<JOB_INFO_2W>(buffer, size, needed, [&](InfoPacker& packer, JOB_INFO_2W& info) {
        FillJobInfo2(packer, job, handle->Name(), printerRecord, info);
    });
}

BOOL EnumJobsW(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
               LPDWORD returned) {
    std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    if (!handle) return Fail(ERROR_INVALID_HANDLE);
    if (level != 1 && level != 2) return Fail(kErrorInvalidLevel);
    if (!needed || !returned || (!buffer && size > 0)) return Fail(ERROR_INVALID_PARAMETER);
    *returned = 0;
    PrinterRecord printerRecord;
    if (!LoadPrinter(handle->Name(), printerRecord)) return Fail(ERROR_INVALID_HANDLE);
    std::vector<QueuedJob> queue = PrinterQueue(handle->Name());
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(firstJob, queue.size())));
    if (queue.size() > count) queue.resize(count);
    BOOL packed = FALSE;
    if (level == 1) {
        packed = PackInfoArray<JOB_INFO_1W>(buffer, size, needed, queue.size(),
                                            [&](InfoPacker& packer, JOB_INFO_1W& info, size_t index) {
                                                FillJobInfo1(packer, queue[index], handle->Name(), info);
                                            });
    } else {
        packed = PackInfoArray<JOB_INFO_2W>(
            buffer, size, needed, queue.size(), [&](InfoPacker& packer, JOB_INFO_2W& info, size_t index) {
                FillJobInfo2(packer, queue[index], handle->Name(), printerRecord, info);
            });
    }
    if (packed) *returned = static_cast<DWORD>(queue.size());
    return packed;
}

namespace tavl::platform::spooler {

bool RecordJob(std::u16string_view printerName, DWORD jobId, const std::u16string& userName,
               const std::u16string& documentName) {
    PrinterRecord printer;
    if (!LoadPrinter(printerName, printer)) return false;
    ForgetJobsOfEndedProcesses();
    DropRegistryJobs(printerName);
    // The job keeps its document's name cut as a job name is, so that a record stays small.
    JobRecord job{std::u16string(printerName), userName, CutDocumentName(documentName), JOB_STATUS_SPOOLING};
    // A process whose start cannot be read is not named: its jobs go only when their documents end.
    const uint32_t pid = static_cast<uint32_t>(getpid());
    if (const std::optional<uint64_t> started = ProcessStart(pid)) {
        job.hasProcess = true;
        job.processId = pid;
        job.processStart = *started;
    }
    return WriteJobRecord(jobId, job);
}

void MarkJobDeleting(std::u16string_view printerName, DWORD jobId) {
    // Only a job still recorded is marked: the record is never made again.
    std::optional<JobRecord> job = PrinterJob(printerName, jobId);
    if (!job) return;
    job->status = (job->status & ~JOB_STATUS_SPOOLING) | JOB_STATUS_DELETING;
    WriteJobRecord(jobId, *job);
}

bool HoldJob(std::u16string_view printerName, DWORD jobId, const std::u16string& reason) {
    std::optional<JobRecord> job = PrinterJob(printerName, jobId);
    if (!job) return false;
    job->status = (job->status & ~JOB_STATUS_SPOOLING) | JOB_STATUS_BLOCKED_DEVQ;
    job->statusText = reason.substr(0, kMaxJobStatusUnits);
    job->hasProcess = false;
    return WriteJobRecord(jobId, *job);
}

void ForgetJob(std::u16string_view printerName, DWORD jobId) {
    const std::optional<JobRecord> job = PrinterJob(printerName, jobId);
    if (!job) return;
    // A held job kept its spool file in the queue; it goes with the job.
    if (job->status & JOB_STATUS_BLOCKED_DEVQ) DeleteJobFile(JobSpoolPath(jobId));
    RemoveJobRecord(jobId);
}

void MoveJobsToPrinter(std::u16string_view oldName, std::u16string_view newName) {
    for (const DWORD id : RecordedJobIds()) {
        std::optional<JobRecord> job = PrinterJob(oldName, id);
        if (!job) continue;
        job->printer = newName;
        WriteJobRecord(id, *job);
    }
}

void ForgetPrinterJobs(std::u16string_view printerName) {
    for (const DWORD id : RecordedJobIds()) ForgetJob(printerName, id);
}

}  // namespace tavl::platform::spooler

namespace tavl::machine {

bool AddPrintJob(const std::u16string& printerName, DWORD jobId, const std::u16string& userName,
                 const std::u16string& documentName) {
    return platform::spooler::RecordJob(printerName, jobId, userName, documentName);
}

}  // namespace tavl::machine
