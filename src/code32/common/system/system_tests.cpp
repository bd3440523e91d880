// Tests of the system the driver runs on: Windows version and platform, terminal server and
// per-user settings.
#include "common/system/system_tests.h"

#include <atomic>
#include <mutex>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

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

// The terminal-server library is loaded and freed on every test, as the test asks; one more
// reference of the library last loaded is kept, so that the free does not unmap it and the next
// load does not map it again (a load of a library that is loaded already only counts a reference).
// The answer is asked afresh every time, and a load that finds another library keeps that one.
struct KeptProbeLibrary {
    std::mutex lock;
    LibraryHandle library;
};

KeptProbeLibrary& KeptLibrary() {
    static KeptProbeLibrary kept;
    return kept;
}

void KeepLoaded(HMODULE module, const WCHAR* path) {
    KeptProbeLibrary& kept = KeptLibrary();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.library.Get() == module) return;
    LibraryHandle reference(LoadLibraryW(path));
    if (reference.Get() == module) kept.library = std::move(reference);
}

bool AskDriverLibrary(HANDLE printer) {
    WCHAR path[kPathChars + 1] = {};
    CopyDriverDirectory(printer, path);
    if (WideAppend(path, kPathChars, kTerminalServerLibrary) >= kPathChars - 1) return false;
    const LibraryHandle library(LoadLibraryW(path));
    if (!library) return false;
    KeepLoaded(library.Get(), path);
    const auto probe = GetLibraryEntry<TerminalServerProbe>(library.Get(), kTerminalServerEntry);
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
    KeptProbeLibrary& kept = KeptLibrary();
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.library.Reset();
}

void ForgetCachedSystemAnswers() {
    windows2000Answer.store(kNotAsked);
    perUserAnswer.store(kNotAsked);
}

}  // namespace tavl
