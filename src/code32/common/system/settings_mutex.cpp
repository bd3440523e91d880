// The settings mutex "TavlMutexTse": the one lock shared by the three libraries and every process,
// held around building the compiled model, loading and saving settings and installing.
#include "common/system/settings_mutex.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "common/base/detach_safe_static.h"
#include "common/context/printer_context.h"
#include "platform/base/kernel32.h"

namespace tavl {

namespace {

constexpr WCHAR kSettingsMutexName[] = u"TavlMutexTse";

// The handle is shared by the process; the lock count is kept per thread, so an unlock only ever
// releases a lock its own thread holds (a timed-out lock adds nothing to that thread's count).
// The generation tells a thread's count apart from one left over before the last reset.
struct ProcessState {
    std::mutex guard;
    HANDLE handle = nullptr;
    bool creationFailed = false;
    uint64_t generation = 1;
};
ProcessState& State() { return DetachSafeStatic<ProcessState>(); }

struct ThreadCount {
    uint64_t generation = 0;
    int count = 0;
};
thread_local ThreadCount threadCount;

std::atomic<unsigned> waitMs{kSettingsMutexWaitMs};

bool UsesMutex(const PrinterContext* context) {
    return !context || !context->workArea || context->workArea->useMutex != 0;
}

// The handle to wait on, created on first use; null when creation failed (remembered).
HANDLE AcquireHandle(uint64_t* generation) {
    ProcessState& state = State();
    const std::lock_guard<std::mutex> hold(state.guard);
    if (!state.handle && !state.creationFailed) {
        state.handle = CreateMutexW(nullptr, FALSE, kSettingsMutexName);
        state.creationFailed = state.handle == nullptr;
    }
    *generation = state.generation;
    return state.handle;
}

int& CountOfThisThread(uint64_t generation) {
    if (threadCount.generation != generation) threadCount = ThreadCount{generation, 0};
    return threadCount.count;
}

}  // namespace

void ResetSettingsMutexState() {
    ProcessState& state = State();
    const std::lock_guard<std::mutex> hold(state.guard);
    state.handle = nullptr;
    state.creationFailed = false;
    ++state.generation;
}

void CloseSettingsMutex() {
    ProcessState& state = State();
    const std::lock_guard<std::mutex> hold(state.guard);
    if (state.handle) CloseHandle(state.handle);
    state.handle = nullptr;
    ++state.generation;
}

void LockSettings(const PrinterContext* context) {
    if (!UsesMutex(context)) return;
    uint64_t generation = 0;
    const HANDLE handle = AcquireHandle(&generation);
    if (!handle) return;
    const DWORD result = WaitForSingleObject(handle, waitMs.load());
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ++CountOfThisThread(generation);
}

void UnlockSettings(const PrinterContext* context) {
    if (!UsesMutex(context)) return;
    ProcessState& state = State();
    HANDLE handle = nullptr;
    uint64_t generation = 0;
    {
        const std::lock_guard<std::mutex> hold(state.guard);
        handle = state.handle;
        generation = state.generation;
    }
    int& count = CountOfThisThread(generation);
    if (!handle || count <= 0) return;
    --count;
    ReleaseMutex(handle);
}

int GetSettingsLockDepth() {
    const uint64_t generation = [] {
        ProcessState& state = State();
        const std::lock_guard<std::mutex> hold(state.guard);
        return state.generation;
    }();
    return CountOfThisThread(generation);
}

void SetSettingsMutexWaitForTests(unsigned milliseconds) { waitMs.store(milliseconds); }

}  // namespace tavl
