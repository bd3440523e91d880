// The output plug-in of the driver package: takes a print job's bytes from the renderer and
// writes them to a file of the machine.
//
// It is told what to do by "TVK7J123.ini" in the system folder, section [Output]:
//   JobFile=<Windows path>   the file each job is written to: a finished job replaces what the file
//                            held, in one step
//   WriteLimit=<bytes>       the job accepts this many bytes in all: a write that would pass the
//                            limit takes only what still fits and reports that count, and a write
//                            with no room left fails (for tests of an aborted job)
// Without a job file every job is kept in a file of its own in the spool folder, named by its job
// id ("C:\WINDOWS\system32\spool\PRINTERS\00012.tavl"); a job never takes the name of a file
// that is there already (the next is "00012-2.tavl", and past "00012-1000.tavl" a name the writer
// makes its own by its process and the time), so no job replaces another and none is lost. The spool folder
// lets no user in: the plug-in makes, names and removes its job files as the spooler that runs it
// for the user who prints (as the caller where no spooler runs it), and gives each job file to that
// user to read (the administrators and the system keep full control; other users cannot open it).
//
// A job is written to a temporary file beside the one it goes to and gets its name only when the
// document ends whole: every byte handed over was written and the spooler is not deleting the job
// (AbortDoc). A job that fails, or ends without its end (DrvSplClose alone), leaves nothing; a job
// whose process dies leaves only its temporary file. So a file under a job's name always holds a
// whole job. A job that ended without a byte (a document with no pages) is no job to keep: the job
// file keeps what it held, and the spool folder gets no empty file.
//
// The bytes are gathered into 1 MiB blocks before they are written, so the file is written in a
// few large writes whatever pieces the renderer hands over. A write of the file that fails ends the
// job's writing: the call that found it and every later one take nothing and fail, and so does
// DrvSplEndDoc. A job whose file cannot be made takes no bytes: its writes fail. Every failing call
// leaves the reason as the last error (the file's own error, ERROR_DISK_FULL past the write limit,
// ERROR_PRINT_CANCELLED for a job the spooler deletes).
//
// The settings file decides where every user's jobs go, so it is read only when only the
// administrators may change it; otherwise the plug-in acts as without it.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "administrators_file.h"
#include "spooler_side.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool_jobs.h"

namespace {

constexpr int kPathChars = 261;
constexpr char16_t kIniName[] = u"\\TVK7J123.ini";
constexpr char16_t kSection[] = u"Output";
constexpr char16_t kSpoolFolder[] = u"\\spool\\PRINTERS\\";
constexpr INT kNoLimit = -1;
constexpr DWORD kBlockSize = 1u << 20;
// Names tried for a job before it is given up: temporary names (one left by a process that died
// may hold a name) and, in the spool folder, the job id's name and its numbered followers.
constexpr int kNameTries = 1000;
// The largest job record asked of the spooler: a job's strings are far smaller.
constexpr DWORD kMaxJobInfoBytes = 64 * 1024;
constexpr DWORD kJobGoing = JOB_STATUS_DELETING | JOB_STATUS_DELETED | JOB_STATUS_ERROR;

struct PluginJob {
    HANDLE printer = nullptr;
    DWORD jobId = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::u16string temporaryPath;  // where the job is written while it lasts
    std::u16string jobPath;        // the job file named by the settings; empty: the spool folder
    std::u16string spoolFolder;    // with "\" at its end, when jobPath is empty
    uint64_t written = 0;
    int64_t limit = kNoLimit;
    std::unique_ptr<char[]> block;  // bytes taken and not yet written; none when it cannot be had
    DWORD gathered = 0;
    bool failed = false;  // a write of the file failed: nothing more is taken
    bool cut = false;     // bytes were refused (the write limit, no file): the job is not whole
    bool ended = false;   // DrvSplEndDoc has run
    DWORD error = 0;      // why the job is not whole: the first failure's last error
};

// Records why the job is lost (the first reason stands) and leaves it as the last error.
void Lose(PluginJob* job, DWORD error) {
    if (job->error == 0) job->error = error ? error : ERROR_WRITE_FAULT;
    SetLastError(job->error);
}

// Runs work on the job's files as the spooler that runs the plug-in for its client.
bool OnJobFiles(const std::function<bool(HANDLE client)>& work) { return tvk7j123::AsSpooler(work); }

std::u16string Ascii(const char* text) {
    std::u16string wide;
    for (; *text; ++text) wide += static_cast<char16_t>(*text);
    return wide;
}

bool WriteWhole(PluginJob* job, const void* bytes, DWORD count) {
    DWORD stored = 0;
    if (!WriteFile(job->file, bytes, count, &stored, nullptr) || stored != count) {
        job->failed = true;
        Lose(job, GetLastError());
    }
    return !job->failed;
}

// Writes the gathered bytes to the file.
bool FlushBlock(PluginJob* job) {
    if (job->failed) {
        Lose(job, job->error);
        return false;
    }
    const DWORD count = job->gathered;
    job->gathered = 0;
    return count == 0 || WriteWhole(job, job->block.get(), count);
}

// Takes count bytes for the file: gathered in the block, or written at once when they fill a
// block by themselves (or there is no block).
bool Store(PluginJob* job, const void* bytes, DWORD count) {
    if (job->failed) {
        Lose(job, job->error);
        return false;
    }
    if (job->block && job->gathered + static_cast<uint64_t>(count) > kBlockSize && !FlushBlock(job)) return false;
    if (!job->block || count >= kBlockSize) return WriteWhole(job, bytes, count);
    std::memcpy(job->block.get() + job->gathered, bytes, count);
    job->gathered += count;
    return true;
}

// Writes what is gathered and closes the file; false when a write of the job failed.
bool CloseJobFile(PluginJob* job) {
    if (job->file == INVALID_HANDLE_VALUE) return !job->failed;
    const bool flushed = FlushBlock(job);
    CloseHandle(job->file);
    job->file = INVALID_HANDLE_VALUE;
    return flushed;
}

// The temporary file goes: the job it held is not to be kept.
void Discard(PluginJob* job) {
    const DWORD error = GetLastError();
    CloseJobFile(job);
    if (!job->temporaryPath.empty()) {
        OnJobFiles([job](HANDLE) { return DeleteFileW(job->temporaryPath.c_str()) != FALSE; });
    }
    job->temporaryPath.clear();
    SetLastError(error);
}

bool SystemPath(const char16_t* tail, std::u16string& path) {
    char16_t folder[kPathChars] = {};
    const UINT length = GetSystemDirectoryW(folder, kPathChars);
    if (length == 0 || length >= kPathChars) return false;
    path = std::u16string(folder, length) + tail;
    return true;
}

// Opens a new temporary file in folder (which ends in "\"), a name no file has.
void OpenTemporaryFile(PluginJob* job, const std::u16string& folder) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "~TVK7J123-%lu-%lu-%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned long>(job->jobId), counter.fetch_add(1));
        const std::u16string path = folder + Ascii(name);
        job->file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (job->file != INVALID_HANDLE_VALUE) {
            job->temporaryPath = path;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

PluginJob* StartJob(HANDLE printer, DWORD jobId) {
    auto* job = new (std::nothrow) PluginJob;
    if (!job) return nullptr;
    job->printer = printer;
    job->jobId = jobId;
    std::u16string ini;
    if (SystemPath(kIniName, ini) && tvk7j123::OnlyAdministratorsChange(ini.c_str())) {
        job->limit = static_cast<INT>(GetPrivateProfileIntW(kSection, u"WriteLimit", kNoLimit, ini.c_str()));
        char16_t file[kPathChars] = {};
        if (GetPrivateProfileStringW(kSection, u"JobFile", u"", file, kPathChars, ini.c_str()) > 0) job->jobPath = file;
    }
    std::u16string folder;
    if (!job->jobPath.empty()) {
        const size_t cut = job->jobPath.find_last_of(u"\\/");
        if (cut != std::u16string::npos) folder = job->jobPath.substr(0, cut + 1);
    } else if (SystemPath(kSpoolFolder, job->spoolFolder)) {
        folder = job->spoolFolder;
    }
    if (!folder.empty()) {
        OnJobFiles([job, &folder](HANDLE client) {
            OpenTemporaryFile(job, folder);
            if (job->file == INVALID_HANDLE_VALUE || !client) return job->file != INVALID_HANDLE_VALUE;
            if (tvk7j123::GiveJobToClient(job->temporaryPath.c_str(), client)) return true;
            const DWORD error = GetLastError();
            CloseHandle(job->file);
            job->file = INVALID_HANDLE_VALUE;
            DeleteFileW(job->temporaryPath.c_str());
            job->temporaryPath.clear();
            SetLastError(error);
            return false;
        });
    } else {
        SetLastError(ERROR_PATH_NOT_FOUND);
    }
    if (job->file == INVALID_HANDLE_VALUE) {
        Lose(job, GetLastError());
    } else {
        job->block.reset(new (std::nothrow) char[kBlockSize]);
    }
    return job;
}

// Whether the spooler is deleting the job (AbortDoc) or holds it in error: such a job is not kept.
// A job the spooler does not know (the job id of a caller that drives the renderer by itself) is
// kept.
bool SpoolerLetsJobGo(const PluginJob* job) {
    if (!job->printer) return false;
    DWORD needed = 0;
    if (GetJobW(job->printer, job->jobId, 1, nullptr, 0, &needed) || needed < sizeof(JOB_INFO_1W) ||
        needed > kMaxJobInfoBytes) {
        return false;
    }
    std::vector<BYTE> info(needed);
    if (!GetJobW(job->printer, job->jobId, 1, info.data(), needed, &needed)) return false;
    JOB_INFO_1W record;
    std::memcpy(&record, info.data(), sizeof record);
    return (record.Status & kJobGoing) != 0;
}

// Gives the finished job its name: the job file, replaced in one step, or in the spool folder the
// job id's name, or the first numbered name after it that no file has; when those are all taken, a
// name of the job id made the writer's own by its process and the time it is written, so that a
// finished job is never lost because names were taken.
bool NameJob(PluginJob* job) {
    const std::u16string& from = job->temporaryPath;
    if (!job->jobPath.empty()) return MoveFileExW(from.c_str(), job->jobPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    char number[32];
    std::snprintf(number, sizeof number, "%05lu", static_cast<unsigned long>(job->jobId));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long stamp = static_cast<unsigned long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    for (int attempt = 1; attempt <= 2 * kNameTries; ++attempt) {
        char suffix[64] = "";
        if (attempt > kNameTries) {
            std::snprintf(suffix, sizeof suffix, "-%lu-%llx-%d", static_cast<unsigned long>(GetCurrentProcessId()), stamp,
                          attempt - kNameTries);
        } else if (attempt > 1) {
            std::snprintf(suffix, sizeof suffix, "-%d", attempt);
        }
        const std::u16string name = job->spoolFolder + Ascii(number) + Ascii(suffix) + u".tavl";
        if (MoveFileExW(from.c_str(), name.c_str(), 0)) return true;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

}  // namespace

// Starts a job for a printer and spooler job id; the result is the job handle of the other entries.
PLUGIN_EXPORT HANDLE DrvSplStartDocEx(HANDLE printer, DWORD jobId) { return StartJob(printer, jobId); }
PLUGIN_EXPORT HANDLE DrvSplStartDoc(HANDLE printer, DWORD jobId) { return StartJob(printer, jobId); }

// Takes count bytes; *written says how many were taken. FALSE when none could be taken.
PLUGIN_EXPORT BOOL DrvSplWritePrinter(HANDLE handle, LPVOID bytes, DWORD count, LPDWORD written) {
    auto* job = static_cast<PluginJob*>(handle);
    if (written) *written = 0;
    if (!job || (!bytes && count) || job->ended) return FALSE;
    if (job->file == INVALID_HANDLE_VALUE) {
        job->cut = true;  // no file to keep the job in: nothing is taken
        Lose(job, job->error);
        return FALSE;
    }
    DWORD take = count;
    if (job->limit >= 0) {
        const uint64_t room = job->written < static_cast<uint64_t>(job->limit) ? job->limit - job->written : 0;
        if (room < take) {
            take = static_cast<DWORD>(room);
            job->cut = true;  // the job's end can no longer be taken
            Lose(job, ERROR_DISK_FULL);
        }
        if (take == 0 && count > 0) {
            Lose(job, ERROR_DISK_FULL);
            return FALSE;
        }
    }
    if (take > 0 && !Store(job, bytes, take)) return FALSE;
    job->written += take;
    if (written) *written = take;
    return TRUE;
}

PLUGIN_EXPORT BOOL DrvSplStartPage(HANDLE handle) { return handle != nullptr; }
PLUGIN_EXPORT BOOL DrvSplEndPage(HANDLE handle) { return handle != nullptr; }

// Ends the job: the bytes gathered are written, the file is closed and the job gets its name (a job
// of no bytes gets none and leaves what was there as it was). FALSE,
// and nothing is kept, when a write of the job failed, the job has no file, or the spooler is
// deleting the job.
PLUGIN_EXPORT BOOL DrvSplEndDoc(HANDLE handle) {
    auto* job = static_cast<PluginJob*>(handle);
    if (!job || job->ended) return FALSE;
    job->ended = true;
    const bool whole = job->file != INVALID_HANDLE_VALUE && CloseJobFile(job) && !job->cut;
    if (whole && job->written == 0) {
        Discard(job);
        return TRUE;
    }
    if (!whole) {
        Lose(job, job->error);
    } else if (SpoolerLetsJobGo(job)) {
        Lose(job, ERROR_PRINT_CANCELLED);
    } else if (!OnJobFiles([job](HANDLE) { return NameJob(job); })) {
        Lose(job, GetLastError());
    }
    if (job->error != 0) {
        Discard(job);
        SetLastError(job->error);
        return FALSE;
    }
    job->temporaryPath.clear();
    return TRUE;
}

// Forgets the job handle; a job closed without its end is not kept.
PLUGIN_EXPORT BOOL DrvSplClose(HANDLE handle) {
    auto* job = static_cast<PluginJob*>(handle);
    if (!job) return FALSE;
    Discard(job);
    delete job;
    return TRUE;
}
