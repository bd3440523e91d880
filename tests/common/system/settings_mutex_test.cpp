// The settings mutex: recursion, contexts without the mutex, and lock counts kept per thread.
#include "common/system/settings_mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "common/context/printer_context.h"
#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

struct MutexMachine {
    test::TestMachine machine;
    MutexMachine() { ResetSettingsMutexState(); }
    ~MutexMachine() {
        while (GetSettingsLockDepth() > 0) UnlockSettings(nullptr);
        CloseSettingsMutex();
    }
};

// Whether another thread can take the mutex at once (and gives it back).
bool FreeForOtherThreads() {
    return std::async(std::launch::async, [] {
               const HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse");
               if (!handle) return true;  // never created: nobody holds it
               const DWORD result = WaitForSingleObject(handle, 0);
               const bool taken = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
               if (taken) ReleaseMutex(handle);
               CloseHandle(handle);
               return taken;
           })
        .get();
}

TEST(SettingsMutex, RecursiveOnOneThread) {
    MutexMachine fixture;
    LockSettings(nullptr);
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    EXPECT_FALSE(FreeForOtherThreads());
    LockSettings(nullptr);
    EXPECT_EQ(GetSettingsLockDepth(), 2);
    UnlockSettings(nullptr);
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    EXPECT_FALSE(FreeForOtherThreads());
    UnlockSettings(nullptr);
    EXPECT_EQ(GetSettingsLockDepth(), 0);
    EXPECT_TRUE(FreeForOtherThreads());
    UnlockSettings(nullptr);  // nothing held: nothing released
    EXPECT_EQ(GetSettingsLockDepth(), 0);
}

TEST(SettingsMutex, ContextsOpenedWithoutTheMutexNeverLock) {
    MutexMachine fixture;
    ContextWorkArea area{};
    PrinterContext context{};
    context.workArea = &area;
    area.useMutex = 0;
    LockSettings(&context);
    EXPECT_EQ(GetSettingsLockDepth(), 0);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse"), nullptr);  // not even created
    area.useMutex = 1;
    LockSettings(&context);
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    area.useMutex = 0;
    UnlockSettings(&context);  // ignored: the lock stays
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    area.useMutex = 1;
    UnlockSettings(&context);
    EXPECT_EQ(GetSettingsLockDepth(), 0);
}

TEST(SettingsMutex, AnUnlockNeverReleasesAnotherThreadsLock) {
    MutexMachine fixture;
    LockSettings(nullptr);
    // Another thread that holds nothing unlocks: this thread's lock must stay.
    std::async(std::launch::async, [] {
        EXPECT_EQ(GetSettingsLockDepth(), 0);
        UnlockSettings(nullptr);
    }).get();
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    EXPECT_FALSE(FreeForOtherThreads());
    UnlockSettings(nullptr);
    EXPECT_TRUE(FreeForOtherThreads());
}

TEST(SettingsMutex, ATimedOutLockAddsNothing) {
    MutexMachine fixture;
    constexpr unsigned kShortWaitMs = 300;
    SetSettingsMutexWaitForTests(kShortWaitMs);
    LockSettings(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The other thread waits out the time-out, goes on without the lock, and its unlock must not
    // consume this thread's lock.
    std::async(std::launch::async, [] {
        LockSettings(nullptr);
        EXPECT_EQ(GetSettingsLockDepth(), 0);
        UnlockSettings(nullptr);
    }).get();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortWaitMs));
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    EXPECT_FALSE(FreeForOtherThreads());
    UnlockSettings(nullptr);
    EXPECT_TRUE(FreeForOtherThreads());
    SetSettingsMutexWaitForTests(kSettingsMutexWaitMs);
}

TEST(SettingsMutex, ResetForgetsTheStateAndCloseEndsIt) {
    MutexMachine fixture;
    LockSettings(nullptr);
    LockSettings(nullptr);
    UnlockSettings(nullptr);
    UnlockSettings(nullptr);
    CloseSettingsMutex();
    ResetSettingsMutexState();
    EXPECT_EQ(GetSettingsLockDepth(), 0);
    LockSettings(nullptr);  // opens the mutex again
    EXPECT_EQ(GetSettingsLockDepth(), 1);
    UnlockSettings(nullptr);
    EXPECT_TRUE(FreeForOtherThreads());
}

}  // namespace
}  // namespace tavl
