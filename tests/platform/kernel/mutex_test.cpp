// Named mutexes: recursion, ownership, time-outs and abandonment between threads and processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/base/win32.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/event_waits.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::StartChildProcess;
using test::WaitChildProcess;

// A wait that ends by the event it waits for; the time-out is only a safety net.
const DWORD kSafetyWait = static_cast<DWORD>(std::chrono::milliseconds(test::kSafetyBound).count());

// A child's check: 0 when it held, else the line that failed.
#define CHILD_CHECK(condition) \
    if (!(condition)) return __LINE__ % 200 + 1

class MutexTest : public ::testing::Test {
protected:
    // The lock files of named mutexes on the machine.
    size_t MutexLockFiles() const {
        size_t count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(machine_.Root() + "/locks", error)) {
            if (entry.path().filename().string().rfind("mutex", 0) == 0) ++count;
        }
        return count;
    }

    test::TestMachine machine_;
};

TEST_F(MutexTest, CreateReportsAnExistingNameAndOpenFindsOnlyExistingOnes) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    SetLastError(0xdeadbeef);
    HANDLE first = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse");
    EXPECT_NE(opened, nullptr);
    // Names are case-sensitive, as Windows' object names are.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"tavlmutextse"), nullptr);

    // Every handle stands for the one mutex: owning it through one is owning it through all.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(opened));
    EXPECT_FALSE(ReleaseMutex(second));

    for (HANDLE handle : {first, second, opened}) EXPECT_TRUE(CloseHandle(handle));
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse"), nullptr);  // gone with its last handle
}

TEST_F(MutexTest, OwnerMayWaitAgainAndReleasesOncePerWait) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"recursive");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ReleaseMutex(mutex)) << i;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    CloseHandle(mutex);
}

TEST_F(MutexTest, OtherThreadsWaitReleaseAndInheritAbandonment) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"threads");
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    std::thread([&] {
        SetLastError(0);
        EXPECT_FALSE(ReleaseMutex(mutex));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
        EXPECT_EQ(WaitForSingleObject(mutex, 30), WAIT_TIMEOUT);
    }).join();

    DWORD late = WAIT_FAILED;
    std::atomic<pid_t> waiting{0};
    std::thread waiter([&] {
        waiting = gettid();
        late = WaitForSingleObject(mutex, kSafetyWait);
        ReleaseMutex(mutex);
    });
    // Released once the other thread sleeps in its wait for it.
    EXPECT_TRUE(test::WaitUntil([&] { return waiting != 0; }) && test::WaitUntilAsleep(waiting));
    EXPECT_TRUE(ReleaseMutex(mutex));
    waiter.join();
    EXPECT_EQ(late, WAIT_OBJECT_0);

    // A thread that ends owning the mutex abandons it to the next waiter, who then owns it.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();
    EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // abandoned only once
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST_F(MutexTest, InitialOwnershipGoesOnlyToTheCreator) {
    HANDLE created = CreateMutexW(nullptr, TRUE, u"initial");
    std::thread([&] {
        HANDLE again = CreateMutexW(nullptr, TRUE, u"initial");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_FALSE(ReleaseMutex(again));
        EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT);
        CloseHandle(again);
    }).join();
    EXPECT_TRUE(ReleaseMutex(created));
    CloseHandle(created);
}

TEST_F(MutexTest, UnnamedMutexWorksWithinTheProcess) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT); }).join();
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST_F(MutexTest, BadHandlesFail) {
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7777));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ReleaseMutex(bogus));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(MutexTest, AnotherProcessTimesOutWhileOwnedAndGetsItAfterRelease) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"TavlMutexTse");
    const test::ForkSignal timedOut;
    pid_t child = StartChildProcess([&] {
        HANDLE theirs = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
        CHILD_CHECK(theirs && GetLastError() == ERROR_ALREADY_EXISTS);
        CHILD_CHECK(WaitForSingleObject(theirs, 50) == WAIT_TIMEOUT);
        timedOut.Send();
        CHILD_CHECK(WaitForSingleObject(theirs, kSafetyWait) == WAIT_OBJECT_0);
        CHILD_CHECK(ReleaseMutex(theirs));
        return 0;
    });
    // Released once the child sleeps in its second wait (nothing else it does after the signal sleeps).
    EXPECT_TRUE(timedOut.Wait());
    EXPECT_TRUE(test::WaitUntilAsleep(child));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitChildProcess(child), 0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // released, not abandoned
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST_F(MutexTest, ProcessThatDiesOwningAbandonsIt) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
    pid_t child = StartChildProcess([] {
        HANDLE theirs = OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse");
        CHILD_CHECK(theirs);
        CHILD_CHECK(WaitForSingleObject(theirs, 0) == WAIT_OBJECT_0);
        CHILD_CHECK(WaitForSingleObject(theirs, 0) == WAIT_OBJECT_0);
        return 0;  // ends without releasing
    });
    ASSERT_EQ(WaitChildProcess(child), 0);
    EXPECT_EQ(WaitForSingleObject(mutex, 2000), WAIT_ABANDONED);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST_F(MutexTest, ExistenceIsSharedBetweenProcesses) {
    const test::ForkSignal ready;
    const test::ForkSignal done;
    pid_t child = StartChildProcess([&] {
        HANDLE theirs = CreateMutexW(nullptr, TRUE, u"child only");
        CHILD_CHECK(theirs && GetLastError() == ERROR_SUCCESS);
        ready.Send();
        CHILD_CHECK(done.Wait());
        return 0;
    });
    ASSERT_TRUE(ready.Wait());
    HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, u"child only");
    EXPECT_NE(opened, nullptr);
    HANDLE created = CreateMutexW(nullptr, TRUE, u"child only");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(created, 20), WAIT_TIMEOUT);  // the child owns it
    CloseHandle(opened);
    CloseHandle(created);
    done.Send();
    EXPECT_EQ(WaitChildProcess(child), 0);
    // The child's handles died with it: the mutex is gone, and a new one has no history.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"child only"), nullptr);
    HANDLE fresh = CreateMutexW(nullptr, FALSE, u"child only");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(fresh));
    CloseHandle(fresh);
}

// A name is a mutex of the machine the process is on: after a switch to another machine a handle
// kept from the first still stands for that machine's mutex, while the name opens the new machine's,
// which the processes of the new machine share with this one.
TEST_F(MutexTest, TheSameNameOnAnotherMachineIsAnotherMutex) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
    ASSERT_NE(first, nullptr);
    test::TestMachine other;
    SetLastError(0xdeadbeef);
    HANDLE second = CreateMutexW(nullptr, TRUE, u"TavlMutexTse");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Owned through the second handle only: the first one's mutex is free.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0); }).join();
    pid_t child = StartChildProcess([] {
        HANDLE theirs = OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse");
        CHILD_CHECK(theirs);
        CHILD_CHECK(WaitForSingleObject(theirs, 0) == WAIT_TIMEOUT);
        return 0;
    });
    EXPECT_EQ(WaitChildProcess(child), 0);
    EXPECT_TRUE(ReleaseMutex(second));
    CloseHandle(second);
    CloseHandle(first);
}

// A name without "Global\" is one of the caller's session, each user's processes in their own:
// what alice owns there no other user waits for. "Local\" names the session's namespace too, and
// a "Global\" name is one mutex for every session, with its creator's default security: alice's is
// open to her and the local system, and another user finds it there but may not open it.
TEST_F(MutexTest, EachUsersSessionHasItsOwnNamesAndGlobalNamesAreShared) {
    const test::ForkSignal held;
    const test::ForkSignal done;
    pid_t alice = StartChildProcess([&] {
        test::ActAs(test::kAlice);
        HANDLE own = CreateMutexW(nullptr, TRUE, u"TavlMutexTse");
        CHILD_CHECK(own && GetLastError() == ERROR_SUCCESS);
        HANDLE shared = CreateMutexW(nullptr, TRUE, u"Global\\Shared");
        CHILD_CHECK(shared && GetLastError() == ERROR_SUCCESS);
        held.Send();
        CHILD_CHECK(done.Wait());
        return 0;
    });
    ASSERT_TRUE(held.Wait());

    // Alice's other processes share her session's names.
    EXPECT_TRUE(test::RunInChildProcess([] {
        test::ActAs(test::kAlice);
        HANDLE theirs = OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\TavlMutexTse");
        const bool shared = theirs && WaitForSingleObject(theirs, 0) == WAIT_TIMEOUT;
        if (theirs) CloseHandle(theirs);
        return shared;
    }));
    // Bob's session has a mutex of that name of its own, free; the global one is alice's.
    for (const machine::User* user : {&test::kBob, &test::kAdministrator}) {
        SCOPED_TRACE(std::string(user->name.begin(), user->name.end()));
        test::ActAs(*user);
        EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"TavlMutexTse"), nullptr);
        HANDLE own = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(WaitForSingleObject(own, 0), WAIT_OBJECT_0);
        HANDLE local = CreateMutexW(nullptr, FALSE, u"Local\\TavlMutexTse");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_TRUE(ReleaseMutex(local));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Global\\Shared"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Global\\Shared"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // The prefix is a keyword of its case only.
        EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"global\\Shared"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        for (HANDLE handle : {own, local}) CloseHandle(handle);
    }
    // The local system opens alice's global mutex, and finds it hers.
    EXPECT_TRUE(test::RunInChildProcess([] {
        test::ActAs(test::kSystem);
        HANDLE shared = OpenMutexW(SYNCHRONIZE, FALSE, u"Global\\Shared");
        const bool held = shared && WaitForSingleObject(shared, 0) == WAIT_TIMEOUT;
        if (shared) CloseHandle(shared);
        return held;
    }));
    done.Send();
    EXPECT_EQ(WaitChildProcess(alice), 0);
}

// What the spooler's code makes is the spooler's: a mutex it creates under a plain name lives in the
// global namespace with the local system's default security, and exists for as long as the machine,
// as on Windows, where the spooler holds it from the machine's start. A standard user can neither
// create, hold nor open it; the administrators and the system can, and the spooler's code in any
// user's process uses it. A standard user's own names stay hers.
TEST_F(MutexTest, TheSpoolersMutexesAreOpenOnlyToTheSystemAndTheAdministrators) {
    ASSERT_TRUE(test::RunInChildProcess([] {
        test::ActAs(test::kAdministrator);
        return machine::RunInSpooler([] {
            HANDLE lock = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
            const bool made = lock && GetLastError() == ERROR_SUCCESS;
            if (lock) CloseHandle(lock);
            return made;
        });
    }));
    struct Case {
        const machine::User* user;
        bool inSpooler;
        const char16_t* name;
        bool create;  // CreateMutexW, else OpenMutexW for SYNCHRONIZE
        DWORD expected;
    };
    const Case cases[] = {
        {&test::kAlice, false, u"Global\\TavlMutexTse", true, ERROR_ACCESS_DENIED},
        {&test::kAlice, false, u"Global\\TavlMutexTse", false, ERROR_ACCESS_DENIED},
        {&test::kBob, false, u"Global\\TavlMutexTse", true, ERROR_ACCESS_DENIED},
        {&test::kAdministrator, false, u"Global\\TavlMutexTse", true, ERROR_ALREADY_EXISTS},
        {&test::kAdministrator, false, u"Global\\TavlMutexTse", false, ERROR_SUCCESS},
        {&test::kSystem, false, u"TavlMutexTse", true, ERROR_ALREADY_EXISTS},
        {&test::kBob, true, u"TavlMutexTse", true, ERROR_ALREADY_EXISTS},
        {&test::kAlice, false, u"TavlMutexTse", true, ERROR_SUCCESS},
        {&test::kAlice, false, u"Local\\TavlMutexTse", true, ERROR_SUCCESS},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.user->name.begin(), row.user->name.end()) + (row.inSpooler ? " in the spooler " : " ") +
                     std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)) +
                     (row.create ? " created" : " opened"));
        const pid_t child = StartChildProcess([&] {
            test::ActAs(*row.user);
            const auto attempt = [&] {
                SetLastError(0xdeadbeef);
                HANDLE mutex = row.create ? CreateMutexW(nullptr, FALSE, row.name) : OpenMutexW(SYNCHRONIZE, FALSE, row.name);
                const DWORD error = mutex ? (row.create ? GetLastError() : ERROR_SUCCESS) : GetLastError();
                // A handle it is given takes the mutex, and gives it back.
                const bool takes = !mutex || (WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0 && ReleaseMutex(mutex));
                if (mutex) CloseHandle(mutex);
                return error == row.expected && takes;
            };
            return (row.inSpooler ? machine::RunInSpooler(attempt) : attempt()) ? 0 : 1;
        });
        EXPECT_EQ(WaitChildProcess(child), 0);
    }
}

// An open is checked against the rights it asks, and its handle has what it was granted: asking for
// nothing is refused; MAXIMUM_ALLOWED is every right the mutex's list gives the caller, refused when
// that is none; ACCESS_SYSTEM_SECURITY needs a privilege no token has enabled; a wait needs
// SYNCHRONIZE on the handle and a release SYNCHRONIZE or MUTEX_MODIFY_STATE. Each open is tried on a
// mutex the process has not opened and again on one it holds open already (where the user may).
TEST_F(MutexTest, AnOpenIsGrantedTheRightsItAsksThatTheMutexsListGives) {
    ASSERT_TRUE(test::RunInChildProcess([] {
        test::ActAs(test::kAdministrator);
        return machine::RunInSpooler([] { return CreateMutexW(nullptr, FALSE, u"TavlMutexTse") != nullptr; });
    }));
    const test::ForkSignal made;
    const test::ForkSignal done;
    const pid_t alice = StartChildProcess([&] {
        test::ActAs(test::kAlice);
        CHILD_CHECK(CreateMutexW(nullptr, FALSE, u"Global\\Alice"));
        made.Send();
        CHILD_CHECK(done.Wait());
        return 0;
    });
    ASSERT_TRUE(made.Wait());

    constexpr DWORD kOpened = 0;
    constexpr DWORD kNoWait = WAIT_FAILED;  // the handle may not wait: ERROR_ACCESS_DENIED
    struct Case {
        const machine::User* user;
        const char16_t* name;
        DWORD access;
        DWORD expected;  // kOpened or the open's error
        DWORD wait;      // with a handle: what a wait of 0 ms answers
        bool releases;   // with a handle that waited: whether it releases
    };
    const Case cases[] = {
        {&test::kAlice, u"Global\\TavlMutexTse", 0, ERROR_ACCESS_DENIED, 0, false},
        {&test::kAlice, u"Global\\TavlMutexTse", MAXIMUM_ALLOWED, ERROR_ACCESS_DENIED, 0, false},
        {&test::kAlice, u"Global\\TavlMutexTse", ACCESS_SYSTEM_SECURITY, ERROR_PRIVILEGE_NOT_HELD, 0, false},
        {&test::kAlice, u"Global\\TavlMutexTse", ACCESS_SYSTEM_SECURITY | SYNCHRONIZE, ERROR_PRIVILEGE_NOT_HELD, 0, false},
        {&test::kAlice, u"Global\\TavlMutexTse", READ_CONTROL, ERROR_ACCESS_DENIED, 0, false},
        {&test::kBob, u"Global\\Alice", 0, ERROR_ACCESS_DENIED, 0, false},
        {&test::kBob, u"Global\\Alice", MAXIMUM_ALLOWED, ERROR_ACCESS_DENIED, 0, false},
        {&test::kBob, u"Global\\Alice", ACCESS_SYSTEM_SECURITY, ERROR_PRIVILEGE_NOT_HELD, 0, false},
        {&test::kAlice, u"Global\\Alice", 0, ERROR_ACCESS_DENIED, 0, false},
        {&test::kAlice, u"Global\\Alice", MAXIMUM_ALLOWED, kOpened, WAIT_OBJECT_0, true},
        {&test::kAlice, u"Global\\Alice", MAXIMUM_ALLOWED | SYNCHRONIZE, kOpened, WAIT_OBJECT_0, true},
        {&test::kAlice, u"Global\\Alice", SYNCHRONIZE, kOpened, WAIT_OBJECT_0, true},
        {&test::kAlice, u"Global\\Alice", GENERIC_ALL, kOpened, WAIT_OBJECT_0, true},
        {&test::kAlice, u"Global\\Alice", MUTEX_MODIFY_STATE, kOpened, kNoWait, false},
        {&test::kAlice, u"Global\\Alice", READ_CONTROL, kOpened, kNoWait, false},
        {&test::kAlice, u"Global\\Alice", ACCESS_SYSTEM_SECURITY, ERROR_PRIVILEGE_NOT_HELD, 0, false},
        {&test::kAdministrator, u"Global\\TavlMutexTse", 0, ERROR_ACCESS_DENIED, 0, false},
        {&test::kAdministrator, u"Global\\TavlMutexTse", MAXIMUM_ALLOWED, kOpened, WAIT_OBJECT_0, true},
        {&test::kAdministrator, u"Global\\TavlMutexTse", ACCESS_SYSTEM_SECURITY, ERROR_PRIVILEGE_NOT_HELD, 0, false},
        {&test::kSystem, u"Global\\TavlMutexTse", ACCESS_SYSTEM_SECURITY, ERROR_PRIVILEGE_NOT_HELD, 0, false},
        {&test::kSystem, u"Global\\TavlMutexTse", MUTEX_MODIFY_STATE, kOpened, kNoWait, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.user->name.begin(), row.user->name.end()) + " " +
                     std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)) + " access " +
                     std::to_string(row.access));
        const pid_t child = StartChildProcess([&] {
            test::ActAs(*row.user);
            const auto attempt = [&]() -> int {
                SetLastError(0xdeadbeef);
                HANDLE mutex = OpenMutexW(row.access, FALSE, row.name);
                CHILD_CHECK((mutex ? kOpened : GetLastError()) == row.expected);
                if (!mutex) return 0;
                SetLastError(0xdeadbeef);
                const DWORD waited = WaitForSingleObject(mutex, 0);
                CHILD_CHECK(waited == row.wait);
                CHILD_CHECK(waited != WAIT_FAILED || GetLastError() == ERROR_ACCESS_DENIED);
                CHILD_CHECK(waited != WAIT_OBJECT_0 || ReleaseMutex(mutex) == row.releases);
                CHILD_CHECK(CloseHandle(mutex));
                return 0;
            };
            if (const int failed = attempt()) return failed;
            // Again while the process has the mutex open through a handle of all its rights.
            HANDLE held = CreateMutexW(nullptr, FALSE, row.name);
            const int again = held ? attempt() : 0;
            if (held) CloseHandle(held);
            return again;
        });
        EXPECT_EQ(WaitChildProcess(child), 0);
    }
    done.Send();
    EXPECT_EQ(WaitChildProcess(alice), 0);
}

// A mutex's lock file goes with its last handle in any process: names used once leave nothing
// behind, and a name another process still holds keeps working.
TEST_F(MutexTest, ALockFileGoesWithTheMutexsLastHandle) {
    for (int i = 0; i < 2000; ++i) {
        const std::u16string name = u"name " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                    std::u16string(static_cast<size_t>(i / 26 + 1), u'x');
        HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
        ASSERT_NE(mutex, nullptr) << i;
        ASSERT_TRUE(ReleaseMutex(mutex));
        ASSERT_TRUE(CloseHandle(mutex));
        HANDLE missing = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
        ASSERT_EQ(missing, nullptr) << i;
    }
    EXPECT_EQ(MutexLockFiles(), 0u);

    HANDLE mine = CreateMutexW(nullptr, FALSE, u"kept");
    const test::ForkSignal owned;
    const test::ForkSignal done;
    pid_t child = StartChildProcess([&] {
        HANDLE theirs = OpenMutexW(SYNCHRONIZE, FALSE, u"kept");
        CHILD_CHECK(theirs && WaitForSingleObject(theirs, 0) == WAIT_OBJECT_0);
        owned.Send();
        CHILD_CHECK(done.Wait());
        CHILD_CHECK(ReleaseMutex(theirs) && CloseHandle(theirs));
        return 0;
    });
    ASSERT_TRUE(owned.Wait());
    CloseHandle(mine);
    // The child's handle keeps the mutex, owned, under its name.
    HANDLE again = CreateMutexW(nullptr, FALSE, u"kept");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT);
    done.Send();
    EXPECT_EQ(WaitChildProcess(child), 0);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);  // released, not abandoned
    EXPECT_TRUE(ReleaseMutex(again));
    CloseHandle(again);
    EXPECT_EQ(MutexLockFiles(), 0u);

    // A process killed with its handles open leaves its lock files; the next process to open a named
    // mutex on the machine clears them.
    ASSERT_EQ(WaitChildProcess(StartChildProcess([] {
                  CHILD_CHECK(CreateMutexW(nullptr, TRUE, u"left owned") && CreateMutexW(nullptr, FALSE, u"left"));
                  return 0;  // ends at once, as a killed process does, its handles never closed
              })),
              0);
    EXPECT_EQ(MutexLockFiles(), 2u);
    ASSERT_EQ(WaitChildProcess(StartChildProcess([] {
                  HANDLE next = CreateMutexW(nullptr, FALSE, u"next");
                  CHILD_CHECK(next && GetLastError() == ERROR_SUCCESS && CloseHandle(next));
                  return 0;
              })),
              0);
    EXPECT_EQ(MutexLockFiles(), 0u);
}

}  // namespace
}  // namespace tavl
