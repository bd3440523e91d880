// The output plug-in of the driver package: takes a print job's bytes from the renderer and
// writes them to a file of the machine.
//
// It is told what to do by "TVK7J123.ini" in the system folder, section [Output]:
//   JobFile=<Windows path>   the file each job is written to (replaced at the start of a job);
//                            without it the bytes are accepted and dropped
//   WriteLimit=<bytes>       the job accepts this many bytes in all: a write that would pass the
//                            limit takes only what still fits and reports that count, and a write
//                            with no room left fails (for tests of an aborted job)
//
// The bytes are gathered into 1 MiB blocks before they are written, so the file is written in a
// few large writes whatever pieces the renderer hands over. The file always holds a prefix of the
// bytes taken. A write of the file that fails ends the job's writing: the call that found it and
// every later one take nothing and fail, and so does DrvSplEndDoc.
//
// The file decides where every user's jobs go, so it is read only when only the administrators may
// change it; otherwise the plug-in acts as without it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "administrators_file.h"
#include "platform/base/kernel32.h"

namespace {

constexpr int kPathChars = 261;
constexpr char16_t kIniName[] = u"\\TVK7J123.ini";
constexpr char16_t kSection[] = u"Output";
constexpr INT kNoLimit = -1;
constexpr DWORD kBlockSize = 1u << 20;

struct PluginJob {
    HANDLE file = INVALID_HANDLE_VALUE;
    uint64_t written = 0;
    int64_t limit = kNoLimit;
    std::unique_ptr<char[]> block;  // bytes taken and not yet written; none when it cannot be had
    DWORD gathered = 0;
    bool failed = false;  // a write of the file failed: nothing more is taken
};

bool WriteWhole(PluginJob* job, const void* bytes, DWORD count) {
    DWORD stored = 0;
    if (!WriteFile(job->file, bytes, count, &stored, nullptr) || stored != count) job->failed = true;
    return !job->failed;
}

// Writes the gathered bytes to the file.
bool FlushBlock(PluginJob* job) {
    if (job->failed) return false;
    const DWORD count = job->gathered;
    job->gathered = 0;
    return count == 0 || WriteWhole(job, job->block.get(), count);
}

// Takes count bytes for the file: gathered in the block, or written at once when they fill a
// block by themselves (or there is no block).
bool Store(PluginJob* job, const void* bytes, DWORD count) {
    if (job->failed) return false;
    if (job->block && job->gathered + static_cast<uint64_t>(count) > kBlockSize && !FlushBlock(job)) return false;
    if (!job->block || count >= kBlockSize) return WriteWhole(job, bytes, count);
    std::memcpy(job->block.get() + job->gathered, bytes, count);
    job->gathered += count;
    return true;
}

// Writes what is gathered and closes the file; false when a write of the job failed.
bool CloseJobFile(PluginJob* job) {
    if (job->file == INVALID_HANDLE_VALUE) return true;
    const bool flushed = FlushBlock(job);
    CloseHandle(job->file);
    job->file = INVALID_HANDLE_VALUE;
    return flushed;
}

bool IniPath(char16_t* path, UINT capacity) {
    const UINT length = GetSystemDirectoryW(path, capacity);
    constexpr UINT nameLength = sizeof(kIniName) / sizeof(kIniName[0]);
    if (length == 0 || length + nameLength > capacity) return false;
    for (UINT i = 0; i < nameLength; ++i) path[length + i] = kIniName[i];
    return true;
}

PluginJob* StartJob() {
    auto* job = new (std::nothrow) PluginJob;
    if (!job) return nullptr;
    char16_t ini[kPathChars + 16] = {};
    if (!IniPath(ini, kPathChars + 16) || !tvk7j123::OnlyAdministratorsChange(ini)) return job;
    job->limit = static_cast<INT>(GetPrivateProfileIntW(kSection, u"WriteLimit", kNoLimit, ini));
    char16_t file[kPathChars] = {};
    if (GetPrivateProfileStringW(kSection, u"JobFile", u"", file, kPathChars, ini) > 0) {
        job->file = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (job->file != INVALID_HANDLE_VALUE) job->block.reset(new (std::nothrow) char[kBlockSize]);
    }
    return job;
}

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

}  // namespace

// Starts a job for a printer and spooler job id; the result is the job handle of the other entries.
PLUGIN_EXPORT HANDLE DrvSplStartDocEx(HANDLE, DWORD) { return StartJob(); }
PLUGIN_EXPORT HANDLE DrvSplStartDoc(HANDLE, DWORD) { return StartJob(); }

// Takes count bytes; *written says how many were taken. FALSE when none could be taken.
PLUGIN_EXPORT BOOL DrvSplWritePrinter(HANDLE handle, LPVOID bytes, DWORD count, LPDWORD written) {
    auto* job = static_cast<PluginJob*>(handle);
    if (written) *written = 0;
    if (!job || (!bytes && count)) return FALSE;
    DWORD take = count;
    if (job->limit >= 0) {
        const uint64_t room = job->written < static_cast<uint64_t>(job->limit) ? job->limit - job->written : 0;
        if (room < take) take = static_cast<DWORD>(room);
        if (take == 0 && count > 0) return FALSE;
    }
    if (job->file != INVALID_HANDLE_VALUE && take > 0 && !Store(job, bytes, take)) return FALSE;
    job->written += take;
    if (written) *written = take;
    return TRUE;
}

PLUGIN_EXPORT BOOL DrvSplStartPage(HANDLE handle) { return handle != nullptr; }
PLUGIN_EXPORT BOOL DrvSplEndPage(HANDLE handle) { return handle != nullptr; }

// Ends the job: the bytes gathered are written and the job file is closed; FALSE when a write of
// the job failed.
PLUGIN_EXPORT BOOL DrvSplEndDoc(HANDLE handle) {
    auto* job = static_cast<PluginJob*>(handle);
    if (!job) return FALSE;
    return CloseJobFile(job) ? TRUE : FALSE;
}

// Forgets the job handle.
PLUGIN_EXPORT BOOL DrvSplClose(HANDLE handle) {
    auto* job = static_cast<PluginJob*>(handle);
    if (!job) return FALSE;
    CloseJobFile(job);  // a job closed without its end keeps what it took
    delete job;
    return TRUE;
}
