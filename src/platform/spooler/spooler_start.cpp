// The spooler's start on a machine root and its run of each printer's driver, with the machine's
// record of what it ran (locks/spooler-objects, spooler/spooler_record.h).
#include "spooler/spooler_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kernel/spooler_mutexes.h"
#include "machine/host_file_io.h"
#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "registry/registry_access.h"
#include "security/security_token.h"
#include "spooler/spooler_interface_dll.h"
#include "spooler/spooler_record.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

constexpr char kRecordName[] = "spooler-objects";
// DrvDeviceCapabilities' code for the datatypes the driver produces.
constexpr WORD kDatatypesProduced = 21;

using ConvertDevModeEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);

std::string RecordKey(const std::u16string& printerName) {
    std::u16string folded = printerName;
    for (char16_t& c : folded) c = WideFoldCase(c);
    return Utf8FromWide(folded);
}

std::string LocksFolder() {
    const std::string root = RootFolder();
    return root.empty() ? std::string() : root + "/locks";
}

// The record; empty when there is none or it cannot be read whole.
SpoolerRecord ReadRecord(const std::string& folder) {
    const int fd = open((folder + "/" + kRecordName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= kMaxSpoolerRecordBytes) {
        text.resize(static_cast<size_t>(info.st_size));
        if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) text.clear();
    }
    close(fd);
    return ParseSpoolerRecord(text);
}

// Replaces the record whole (a reader finds the old one or the new one, also after a kill); the
// temporary files of writers killed before their rename go first.
void WriteRecord(const std::string& folder, const SpoolerRecord& record) {
    ReplaceWholeFileClearingLeftovers(folder + "/" + kRecordName, SpoolerRecordText(record));
}

bool HasDefaultDevMode(const std::u16string& printerName) {
    PrinterRecord record;
    return LoadPrinter(printerName, record) && !record.devMode.empty();
}

// The driver's default device mode stored as the printer's, as the spooler keeps one for every
// printer it adds; only for a caller who may administer the printer, who alone may store it.
void StoreDriverDefault(const InterfaceDll& dll, const std::u16string& printerName) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    const auto convert = dll.Find<ConvertDevModeEntry>("DrvConvertDevMode");
    if (!convert || !OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &printer, &administer)) return;
    LPWSTR name = const_cast<LPWSTR>(printerName.c_str());
    LONG needed = 0;
    convert(name, nullptr, nullptr, &needed, CDM_DRIVER_DEFAULT);
    std::vector<BYTE> devMode(needed >= static_cast<LONG>(sizeof(DEVMODEW)) ? static_cast<size_t>(needed) : 0);
    DWORD infoBytes = 0;
    if (!devMode.empty() && convert(name, nullptr, reinterpret_cast<DEVMODEW*>(devMode.data()), &needed,
                                    CDM_DRIVER_DEFAULT)) {
        GetPrinterW(printer, 2, nullptr, 0, &infoBytes);
    }
    std::vector<BYTE> current(infoBytes);
    if (infoBytes >= sizeof(PRINTER_INFO_2W) && GetPrinterW(printer, 2, current.data(), infoBytes, &infoBytes)) {
        auto* info = reinterpret_cast<PRINTER_INFO_2W*>(current.data());
        info->pDevMode = reinterpret_cast<DEVMODEW*>(devMode.data());
        SetPrinterW(printer, 2, current.data(), 0);
    }
    ClosePrinter(printer);
}

// The printers the spooler has set up (their default device modes stored): a printer whose add
// stopped before its driver ran is set up by an administrator's next use, not by the spooler's start.
std::vector<std::u16string> SetUpPrinterNames() {
    std::vector<std::u16string> names = PrinterNames();
    std::erase_if(names, [](const std::u16string& name) { return !HasDefaultDevMode(name); });
    return names;
}

// Runs every set-up printer's driver as the spooler and records what they opened.
void StartSpooler(const std::string& folder) {
    SpoolerRecord started;
    {
        const SpoolerMutexCollection collected;
        for (const std::u16string& name : SetUpPrinterNames()) {
            if (RunPrinterDriverAsSpooler(name)) started.printers.insert(RecordKey(name));
        }
        started.lockFiles = collected.LockFiles();
    }
    WriteRecord(folder, started);
}

// Whether the record names every set-up printer and each lock file it names is there.
bool RecordIsWhole(const std::string& folder) {
    const SpoolerRecord record = ReadRecord(folder);
    for (const std::string& lockFile : record.lockFiles) {
        struct stat info {};
        if (lstat((folder + "/" + lockFile).c_str(), &info) != 0) return false;
    }
    for (const std::u16string& name : SetUpPrinterNames()) {
        if (!record.printers.count(RecordKey(name))) return false;
    }
    return true;
}

}  // namespace

bool RunPrinterDriverAsSpooler(const std::u16string& printerName) {
    const SpoolerClientScope spooler;
    {
        // Freed, its detach run, before the printer is looked at for the answer.
        const InterfaceDll dll = InterfaceDll::OfPrinterNamed(printerName);
        if (!dll) return false;
        if (!HasDefaultDevMode(printerName)) StoreDriverDefault(dll, printerName);
        DeviceCapabilitiesW(printerName.c_str(), nullptr, kDatatypesProduced, nullptr, nullptr);
    }
    return HasDefaultDevMode(printerName);
}

void EnsureSpoolerStarted() {
    const std::string folder = LocksFolder();
    if (folder.empty()) return;
    static std::mutex* const starting = new std::mutex;  // outlives every static destructor
    static std::set<std::string>* const checked = new std::set<std::string>;
    const std::lock_guard<std::mutex> guard(*starting);
    if (!checked->insert(std::to_string(getpid()) + ":" + folder).second) return;
    const DWORD error = GetLastError();
    mkdir(folder.c_str(), 0777);
    if (!RecordIsWhole(folder)) StartSpooler(folder);
    SetLastError(error);
}

void ForgetPrinterInSpoolerRecord(const std::u16string& printerName) {
    const std::string folder = LocksFolder();
    if (folder.empty()) return;
    SpoolerRecord record = ReadRecord(folder);
    if (record.printers.erase(RecordKey(printerName))) WriteRecord(folder, record);
}

void RunDriverOfAddedPrinter(const std::u16string& printerName) {
    const std::string folder = LocksFolder();
    if (folder.empty()) return;
    const DWORD error = GetLastError();
    mkdir(folder.c_str(), 0777);
    const SpoolerMutexCollection collected;
    const bool setUp = RunPrinterDriverAsSpooler(printerName);
    SpoolerRecord record = ReadRecord(folder);
    if (setUp) record.printers.insert(RecordKey(printerName));
    record.lockFiles.insert(collected.LockFiles().begin(), collected.LockFiles().end());
    WriteRecord(folder, record);
    SetLastError(error);
}

void RunDriversAsSpooler(const std::function<void()>& work) {
    const std::string folder = LocksFolder();
    const SpoolerClientScope spooler;
    if (folder.empty()) {
        work();
        return;
    }
    const DWORD error = GetLastError();
    mkdir(folder.c_str(), 0777);
    SpoolerRecord record;
    {
        const SpoolerMutexCollection collected;
        work();
        record = ReadRecord(folder);
        record.lockFiles.insert(collected.LockFiles().begin(), collected.LockFiles().end());
    }
    WriteRecord(folder, record);
    SetLastError(error);
}

}  // namespace tavl::platform::spooler
