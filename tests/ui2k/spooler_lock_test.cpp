// The driver's settings lock the spooler uses (Global\TavlMutexTse) stays the spooler's on a print
// server: no standard user's program reaches it through any open it asks, through any handle value
// of her own process after she printed, nor on a machine whose spooler never made it before, so no
// user stalls another's prints.
#include <filesystem>
#include <string>

#include "platform/printing/printer_datatype.h"
#include "print_server_fixture.h"
#include "support/event_waits.h"

namespace tavl::test {
namespace {

using print_server::Narrow;

constexpr char16_t kSpoolersLock[] = u"Global\\TavlMutexTse";

class SpoolerLock : public PrintServerUsers {
public:
    // Whether a standard user's program gets no handle to the spooler's lock, whatever it asks:
    // CreateMutexW, and OpenMutexW for all access, SYNCHRONIZE, nothing, the most allowed or the
    // system list's access.
    static bool NoOpenReachesTheSpoolersLock() {
        bool refused = true;
        if (HANDLE made = CreateMutexW(nullptr, TRUE, kSpoolersLock)) {
            std::fprintf(stderr, "CreateMutexW gave a handle (error %lu)\n", static_cast<unsigned long>(GetLastError()));
            refused = false;
            WaitForSingleObject(made, 0);
        }
        for (DWORD access : {MUTEX_ALL_ACCESS, SYNCHRONIZE, 0u, MAXIMUM_ALLOWED, ACCESS_SYSTEM_SECURITY}) {
            if (HANDLE opened = OpenMutexW(access, FALSE, kSpoolersLock)) {
                std::fprintf(stderr, "OpenMutexW(0x%lx) gave a handle\n", static_cast<unsigned long>(access));
                refused = false;
                WaitForSingleObject(opened, 0);
            }
        }
        return refused;
    }

    // Whether the spooler's code, in another process, finds its lock made before and free to take.
    static bool TheSpoolerTakesItsLockAtOnce() {
        return RunInChildProcess([] {
            return machine::RunInSpooler([] {
                HANDLE lock = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
                const bool existed = lock && GetLastError() == ERROR_ALREADY_EXISTS;
                const bool free = lock && WaitForSingleObject(lock, 0) == WAIT_OBJECT_0 && ReleaseMutex(lock);
                if (lock) CloseHandle(lock);
                return existed && free;
            });
        });
    }

protected:
    // Alice's process does what `alice` tries and keeps what it got until bob's print ended; bob
    // prints a page meanwhile, which ends without waiting for her.
    static void BobPrintsWhileAliceTries(const std::function<bool()>& alice) {
        const ForkSignal tried;
        const ForkSignal release;
        const pid_t aliceProcess = StartChildProcess([&] {
            ActAs(kAlice);
            ForgetCachedSystemAnswers();
            const bool kept = alice();
            tried.Send();
            if (!release.Wait()) return 2;
            return kept ? 0 : 1;
        });
        ASSERT_TRUE(tried.Wait());
        EXPECT_TRUE(TheSpoolerTakesItsLockAtOnce());
        const pid_t bob = StartChildProcess([] {
            ActAs(kBob);
            ForgetCachedSystemAnswers();
            return PrintsAPage(Name()) ? 0 : 1;
        });
        EXPECT_TRUE(WaitUntil([&] { return ChildProcessHasEnded(bob); }));
        EXPECT_FALSE(ChildProcessHasEnded(aliceProcess));
        release.Send();
        EXPECT_EQ(WaitChildProcess(bob), 0);
        EXPECT_EQ(WaitChildProcess(aliceProcess), 0);
    }
};

// Alice prints a page with her device context kept open, the driver having run in her process for
// the spooler (the print processor's playback of an EMF job, the document calls of a RAW one), then
// waits on every handle value of her own process and keeps what she takes: none is the spooler's
// lock, which the spooler takes at once, and bob's print does not wait for her.
TEST_F(SpoolerLock, NoHandleValueOfHerOwnProcessGivesAPrintingUserTheSpoolersLock) {
    for (const char16_t* datatype : {u"NT EMF 1.008", u"RAW"}) {
        SCOPED_TRACE(Narrow(datatype));
        ASSERT_TRUE(SetPrinterDatatype(Name(), datatype));
        BobPrintsWhileAliceTries([] {
            HDC dc = CreateDCW(u"WINSPOOL", Name(), nullptr, nullptr);
            DOCINFOW info{sizeof(DOCINFOW), u"Alice's page", nullptr, nullptr, 0};
            const bool printed = dc && StartDocW(dc, &info) > 0 && StartPage(dc) > 0 &&
                                 Rectangle(dc, 100, 100, 900, 700) && EndPage(dc) > 0 && EndDoc(dc) > 0;
            for (uintptr_t value = 4; value <= 40000; value += 4) WaitForSingleObject(reinterpret_cast<HANDLE>(value), 0);
            return printed;
        });
    }
}

// A machine whose spooler's lock is gone (its lock file removed, or every lock file and record of a
// machine made before the spooler kept its objects), its printer set up long before: the spooler's
// objects are made again before any user's program opens a mutex there.
TEST_F(SpoolerLock, AMachineThatLostTheSpoolersLockHasItAgainBeforeAnyUserCanTakeIt) {
    const std::string locks = machine_.Root() + "/locks";
    struct Case {
        const char* lost;
        bool everyLockFile;
    };
    for (const Case& row : {Case{"its lock file", false}, Case{"every lock file and record", true}}) {
        SCOPED_TRACE(row.lost);
        ASSERT_TRUE(std::filesystem::remove(locks + "/mutex.global.TavlMutexTse"));
        if (row.everyLockFile) RemoveHostTree(locks);
        BobPrintsWhileAliceTries(NoOpenReachesTheSpoolersLock);
    }
}

// A printer added through the machine's own install call beside one whose setup stopped before
// the driver ran (the only other printer of the machine): the spooler ran the new printer's driver
// when it added it, so its lock is the spooler's from then on.
TEST(SpoolerLockOfANewPrinter, APrinterAddedByTheMachinesInstallCallHasTheSpoolersLockAtOnce) {
    TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    ASSERT_TRUE(CreateProfiles({kAlice}));
    machine::PrinterSetup printer;
    printer.name = u"Office C";
    printer.driverName = setup::kSampleDriverName;
    ASSERT_TRUE(machine::InstallPrinter(printer));
    EXPECT_TRUE(RunInChildProcess([] {
        ActAs(kAlice);
        return SpoolerLock::NoOpenReachesTheSpoolersLock();
    }));
    EXPECT_TRUE(SpoolerLock::TheSpoolerTakesItsLockAtOnce());
}

}  // namespace
}  // namespace tavl::test
