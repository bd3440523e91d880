// Tests of the system the driver runs on: Windows version and platform, terminal server and
// per-user settings.
#include "common/system/system_tests.h"

#include <atomic>
#include <mutex>
#include <string>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/system/printer_paths.h"
#include "platform/wide_string.h"

namespace tavl {

namespace {

// Cached answers: 0 not asked, 1 yes, 2 no.
enum : int { kNotAsked = 0, kYes = 1, kNo = 2 };
std::atomic<int> windows2000Answer{kNotAsked};
std::atomic<int> perUserAnswer{kNotAsked};

std::mutex versionLock;
OSVERSIONINFOW versionBlock{};

using TerminalServerProbe = int (*)();
constexpr char kTerminalServerEntry[] = "_IsTSE_WMICOM_TAVL_Printer_Driver";
constexpr WCHAR kTerminalServerLibrary[] = u"TV22J150.dll";

// Reads the version afresh; false when it cannot be read.
bool ReadVersion(OSVERSIONINFOW* version) {
    if (!QueryOsVersion()) return false;
    *version = GetOsVersionBlock();
    return true;
}

// The terminal-server library stays loaded once it was found. Each test still finds the driver
// folder and calls the entry afresh; only the mapping and unmapping of the same library on every
// open and close of a context is saved, as loading a library that is loaded already only takes
// another reference. A test that finds another path loads that library instead.
struct LoadedProbeLibrary {
    std::mutex lock;
    std::u16string path;
    LibraryHandle library;
};

LoadedProbeLibrary& ProbeLibrary() {
    static LoadedProbeLibrary loaded;
    return loaded;
}

bool AskDriverLibrary(HANDLE printer) {
    WCHAR path[kPathChars + 1] = {};
    CopyDriverDirectory(printer, path);
    if (WideAppend(path, kPathChars, kTerminalServerLibrary) >= kPathChars - 1) return false;
    LoadedProbeLibrary& loaded = ProbeLibrary();
    TerminalServerProbe probe = nullptr;
    {
        const std::lock_guard<std::mutex> hold(loaded.lock);
        if (!loaded.library || WideCompare(loaded.path.c_str(), path) != 0) {
            LibraryHandle library(LoadLibraryW(path));
            if (!library) return false;
            loaded.library = std::move(library);
            loaded.path = path;
        }
        probe = GetLibraryEntry<TerminalServerProbe>(loaded.library.Get(), kTerminalServerEntry);
    }
    return probe && probe() == 1;
}

bool HasTerminalSuite() {
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof(wanted);
    wanted.wSuiteMask = VER_SUITE_TERMINAL;
    return VerifyVersionInfoW(&wanted, VER_SUITENAME, VerSetConditionMask(0, VER_SUITENAME, VER_AND));
}

}  // namespace

bool QueryOsVersion() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    const bool ok = GetVersionExW(&version);
    const std::lock_guard<std::mutex> hold(versionLock);
    versionBlock = version;
    return ok;
}

OSVERSIONINFOW GetOsVersionBlock() {
    const std::lock_guard<std::mutex> hold(versionLock);
    return versionBlock;
}

bool IsWindows2000OrLater() {
    int answer = windows2000Answer.load();
    if (answer == kNotAsked) {
        OSVERSIONINFOW version{};
        answer = ReadVersion(&version) && version.dwMajorVersion >= 5 ? kYes : kNo;
        windows2000Answer.store(answer);
    }
    return answer == kYes;
}

bool IsWindowsServer2003OrLater() {
    OSVERSIONINFOW v{};
    return ReadVersion(&v) && v.dwMajorVersion > 4 &&
           !(v.dwMajorVersion == 5 && (v.dwMinorVersion == 0 || v.dwMinorVersion == 1));
}

bool IsWindowsVistaOrLater() {
    OSVERSIONINFOW v{};
    return ReadVersion(&v) && v.dwMajorVersion >= 6;
}

bool IsWindows9xPlatform() {
    OSVERSIONINFOW v{};
    return ReadVersion(&v) && v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

bool IsWindows2000BeforeSp4() {
    OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = sizeof(v);
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&v)) && v.dwMajorVersion == 5 &&
           v.dwMinorVersion == 0 && v.wServicePackMajor < 4;
}

bool IsTerminalServerMode(HANDLE printer) {
    if (printer && IsWindowsServer2003OrLater()) return AskDriverLibrary(printer);
    return HasTerminalSuite();
}

bool IsPerUserSettingsMode(HANDLE printer) {
    int answer = perUserAnswer.load();
    if (answer == kNotAsked) {
        answer = IsTerminalServerMode(printer) ? kYes : kNo;
        // The first answer stored wins, so every caller of the process sees one answer.
        int expected = kNotAsked;
        if (!perUserAnswer.compare_exchange_strong(expected, answer)) answer = expected;
    }
    return answer == kYes;
}

void ReleaseTerminalServerLibrary() {
    LoadedProbeLibrary& loaded = ProbeLibrary();
    const std::lock_guard<std::mutex> hold(loaded.lock);
    loaded.library.Reset();
    loaded.path.clear();
}

void ForgetCachedSystemAnswers() {
    windows2000Answer.store(kNotAsked);
    perUserAnswer.store(kNotAsked);
}

}  // namespace tavl
