// Finding, loading and calling the output plug-in.
#include "gr2k/document/output_plugin.h"

#include "gr2k/device_record.h"
#include "gr2k/document/pool_buffer.h"
#include "platform/base/kernel32.h"
#include "platform/processes/processenv.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl::gr {
namespace {

// Finds the output plug-in in the printer driver's folder, loads it and calls its entries.
// LoadOutputPlugin gets the path from BuildPluginPath, which also adds the folder to the process's
// PATH, and keeps module and write entry in the stream. StartPluginJob then stores the job value
// that the later entries receive, and CloseOutputPlugin ends the job and frees the library.
// Without a module, Entry answers null and the calls are skipped.
constexpr size_t kMaxDriverPathChars = 240;
constexpr DWORD kPathBufferChars = 4096;
constexpr WCHAR kPathName[] = u"PATH";

// The folder of the printer's driver file, without the trailing backslash.
bool DriverFolder(DeviceMemoryPool* pool, HANDLE printer, WCHAR* folder) {
    DWORD needed = 0;
    // Called without a buffer just to learn the size; it is expected to fail, so needed is tested
    // instead of the result.
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    if (needed == 0) return false;
    PoolBuffer info(pool, needed);
    if (!info.As<BYTE>() || !GetPrinterDriverW(printer, nullptr, 2, info.As<BYTE>(), needed, &needed)) return false;
    const WCHAR* driverPath = info.As<DRIVER_INFO_2W>()->pDriverPath;
    if (!driverPath || WideLength(driverPath) > kMaxDriverPathChars) return false;
    WideCopyN(folder, kPluginPathChars, driverPath);
    WCHAR* cut = nullptr;
    for (WCHAR* c = folder; *c; ++c) {
        if (*c == u'\\') cut = c;
    }
    // The last backslash ends the folder; a path without one names no folder and fails.
    if (!cut) return false;
    *cut = 0;
    return true;
}

bool Contains(const WCHAR* text, const WCHAR* part) {
    const size_t partLength = WideLength(part);
    for (; *text; ++text) {
        // The comparison stops at the end of text, since its null differs from every character of
        // part, so nothing is read beyond it.
        size_t i = 0;
        while (i < partLength && text[i] == part[i]) ++i;
        if (i == partLength) return true;
    }
    return partLength == 0;
}

// Appends ";" and the folder to "PATH" unless it occurs there already. A PATH that needs 4,095
// characters or more with the folder is built in a pool buffer of its size.
void AddFolderToPath(DeviceMemoryPool* pool, const WCHAR* folder) {
    const DWORD current = GetEnvironmentVariableW(kPathName, nullptr, 0);  // with terminator; 0 when unset
    // Counts the old value, the semicolon, the folder and a terminator. With PATH unset and a
    // folder of 6 characters that is 0 + 1 + 6 + 1 = 8, an exact fit; a set PATH leaves one
    // character spare.
    const size_t needed = size_t{current} + 1 + WideLength(folder) + 1;
    WCHAR fixed[kPathBufferChars] = {};
    PoolBuffer large(pool, needed >= kPathBufferChars - 1 ? needed * sizeof(WCHAR) : 0);
    WCHAR* path = needed >= kPathBufferChars - 1 ? large.As<WCHAR>() : fixed;
    if (!path) return;
    // Pool memory is not zero-filled, so an unset PATH needs this to start as an empty string.
    path[0] = 0;
    if (current) GetEnvironmentVariableW(kPathName, path, current);
    if (Contains(path, folder)) return;
    WideAppend(path, needed, u";");
    WideAppend(path, needed, folder);
    SetEnvironmentVariableW(kPathName, path);
}

FARPROC Entry(const OutputStream* stream, const char* name) {
    return stream->pluginModule ? GetProcAddress(stream->pluginModule, name) : nullptr;
}

}  // namespace

BOOL BuildPluginPath(DeviceRecord* record, HANDLE printer, WCHAR* path) {
    WCHAR folder[kPluginPathChars] = {};
    if (!DriverFolder(record->pool, printer, folder)) return FALSE;
    // Happens before the file name is checked, so PATH can change even when this method then
    // fails. The folder on PATH lets the loader find further libraries there.
    AddFolderToPath(record->pool, folder);
    const WCHAR* pluginFileName = record->pluginFileName;
    if (!pluginFileName || !pluginFileName[0]) return FALSE;
    // The 1 is the backslash, and >= keeps room for the terminator.
    if (WideLength(folder) + 1 + WideLength(pluginFileName) >= kPluginPathChars) return FALSE;
    WideCopyN(path, kPluginPathChars, folder);
    WideAppend(path, kPluginPathChars, u"\\");
    WideAppend(path, kPluginPathChars, pluginFileName);
    return TRUE;
}

BOOL LoadOutputPlugin(DeviceRecord* record) {
    OutputStream* stream = &record->stream;
    WCHAR path[kPluginPathChars] = {};
    // Cleared first, so that a failed load leaves no earlier module or entry in the stream.
    stream->pluginModule = nullptr;
    stream->writeEntry = nullptr;
    if (!BuildPluginPath(record, record->printer, path)) return FALSE;
    stream->pluginModule = LoadLibraryW(path);
    if (!stream->pluginModule) return FALSE;
    // May be null when the library lacks the entry; TRUE says just that the library is loaded.
    stream->writeEntry = reinterpret_cast<PluginWriteEntry>(GetProcAddress(stream->pluginModule, plugin_entry::kWritePrinter));
    return TRUE;
}

void StartPluginJob(OutputStream* stream, HANDLE printer, DWORD jobId) {
    // The extended entry is preferred, and both are called with the same arguments. With neither,
    // the job value is null.
    FARPROC start = Entry(stream, plugin_entry::kStartDocEx);
    if (!start) start = Entry(stream, plugin_entry::kStartDoc);
    stream->pluginJob = start ? reinterpret_cast<PluginStartDocEntry>(start)(printer, jobId) : nullptr;
}

void CallPluginEntry(const OutputStream* stream, const char* entryName) {
    if (FARPROC entry = Entry(stream, entryName)) reinterpret_cast<PluginJobEntry>(entry)(stream->pluginJob);
}

BOOL CloseOutputPlugin(OutputStream* stream) {
    BOOL ended = TRUE;
    if (FARPROC end = Entry(stream, plugin_entry::kEndDoc)) ended = reinterpret_cast<PluginJobEntry>(end)(stream->pluginJob);
    // Saved here because the close entry and FreeLibrary can overwrite the last error; it is
    // restored when the end entry reported failure.
    const DWORD error = GetLastError();
    CallPluginEntry(stream, plugin_entry::kClose);
    if (stream->pluginModule && FreeLibrary(stream->pluginModule)) stream->pluginModule = nullptr;
    if (!ended) SetLastError(error);
    return ended;
}

}  // namespace tavl::gr
