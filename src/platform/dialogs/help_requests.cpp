// WinHelpW on a machine without a help viewer: each request is checked and recorded.
#include <mutex>

#include "platform/base/kernel32.h"
#include "platform/windows/winhelp.h"
#include "platform/windows/winhelp_control.h"

namespace tavl::platform {
namespace {

// Stands in for a help viewer by logging each WinHelpW call that names a file. The log is shared
// by the whole process and guarded by its lock; it grows until ClearHelpRequests empties it. The
// limit bounds the walk over a caller's pair array.
constexpr size_t kMaxHelpPairs = 1024;

struct HelpLog {
    std::mutex lock;
    std::vector<machine::HelpRequest> requests;
};
HelpLog& TheHelpLog() {
    static HelpLog log;
    return log;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" BOOL WinHelpW(HWND window, LPCWSTR helpFile, UINT command, ULONG_PTR data) {
    if (!helpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tavl::machine::HelpRequest request{window, helpFile, command, {}};
    if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU) {
        const auto* pairs = reinterpret_cast<const DWORD*>(data);
        // A pair of two zeros ends the array, while a pair with one zero is kept: 10, 20, 11, 0,
        // 0, 0 records (10, 20) and (11, 0).
        for (size_t i = 0; pairs && i < kMaxHelpPairs && (pairs[2 * i] || pairs[2 * i + 1]); ++i)
            request.pairs.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
    } else {
        request.pairs.emplace_back(static_cast<DWORD>(data), 0);
    }
    HelpLog& log = TheHelpLog();
    std::lock_guard<std::mutex> guard(log.lock);
    log.requests.push_back(std::move(request));
    return TRUE;
}

namespace tavl::machine {

std::vector<HelpRequest> RecordedHelpRequests() {
    HelpLog& log = TheHelpLog();
    std::lock_guard<std::mutex> guard(log.lock);
    // Returns a copy made under the lock, so later requests do not change it.
    return log.requests;
}

void ClearHelpRequests() {
    HelpLog& log = TheHelpLog();
    std::lock_guard<std::mutex> guard(log.lock);
    log.requests.clear();
}

}  // namespace tavl::machine
