// The settings mutex "TavlMutexTse": the one lock shared by the three libraries and every process,
// held around building the compiled model, loading and saving settings and installing.
#pragma once

namespace tavl {

struct PrinterContext;

// How long LockSettings waits for the mutex before going on without it.
constexpr unsigned kSettingsMutexWaitMs = 20000;

// Tests shorten the wait so that a time-out can be shown quickly; the system never calls it.
void SetSettingsMutexWaitForTests(unsigned milliseconds);

// Forgets the mutex handle and every thread's lock count (load of the library).
void ResetSettingsMutexState();
// Closes the mutex handle when there is one (unload of the library).
void CloseSettingsMutex();
// Takes the mutex (creating it on first use), waiting at most kSettingsMutexWaitMs (or the tests' wait); a time-out or
// a failed creation lets the caller go on without the lock. A context whose use-mutex flag is 0
// does nothing; a null context always locks. Recursive on one thread.
void LockSettings(const PrinterContext* context);
// Releases one lock the calling thread took; nothing when the thread holds none.
void UnlockSettings(const PrinterContext* context);
// The number of locks the calling thread holds.
int GetSettingsLockDepth();

// Holds the settings mutex for a scope: LockSettings(context) on construction, UnlockSettings on
// destruction.
class SettingsLock {
public:
    explicit SettingsLock(const PrinterContext* context = nullptr) : context_(context) { LockSettings(context_); }
    ~SettingsLock() { UnlockSettings(context_); }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    const PrinterContext* context_;
};

}  // namespace tavl
