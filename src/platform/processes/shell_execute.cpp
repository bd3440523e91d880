// ShellExecuteW recorded and answered without a shell.
#include <mutex>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/shell_execute_control.h"
#include "platform/dialogs/shellapi.h"

namespace {

// A ShellExecuteW call is judged by its verb and the file's attributes alone, and nothing is
// started. The answer is then stored with copies of the arguments under one mutex, failures
// included. RecordedShellExecutes returns a copy of that list, which grows until
// ClearShellExecutes empties it.
struct ShellState {
    std::mutex lock;
    std::vector<tavl::machine::ShellExecuteRecord> requests;
};

ShellState& State() {
    static ShellState* state = new ShellState;  // outlives every static destructor
    return *state;
}

// Above 32, as callers take a result up to 32 for an error code.
constexpr INT_PTR kOpened = 42;
constexpr size_t kMostRecords = 4096;

std::u16string TextOf(LPCWSTR text) { return text ? std::u16string(text, tavl::WideLength(text)) : std::u16string(); }

INT_PTR Answer(LPCWSTR verb, LPCWSTR file) {
    // A null verb passes like "open"; "print" gives SE_ERR_NOASSOC even for a missing file, as the
    // verb is checked first.
    if (verb && tavl::WideCompareNoCase(verb, u"open") != 0) return SE_ERR_NOASSOC;
    if (!file || !file[0]) return SE_ERR_FNF;
    const DWORD attributes = GetFileAttributesW(file);
    if (attributes == INVALID_FILE_ATTRIBUTES) return SE_ERR_FNF;
    return kOpened;
}

}  // namespace

namespace tavl::machine {

std::vector<ShellExecuteRecord> RecordedShellExecutes() {
    ShellState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.requests;
}

void ClearShellExecutes() {
    ShellState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.requests.clear();
}

}  // namespace tavl::machine

extern "C" HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                   INT showCommand) {
    const INT_PTR answer = Answer(verb, file);
    ShellState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // Once full, the list keeps its earliest records; later calls are still answered but leave
        // none.
        if (state.requests.size() < kMostRecords) {
            state.requests.push_back({TextOf(verb), TextOf(file), TextOf(parameters), TextOf(directory), showCommand,
                                      answer});
        }
    }
    return reinterpret_cast<HINSTANCE>(answer);
}
