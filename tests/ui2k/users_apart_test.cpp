// What one user of a print server does to what all users share reaches no other user: a new user's
// settings start from what they need of the shared settings INI, however large another user made it,
// and a user holding the settings lock stalls no other user's applications or prints.
#include <filesystem>
#include <string>

#include "platform/printing/printer_datatype.h"
#include "print_server_fixture.h"
#include "support/event_waits.h"

namespace tavl::test {
namespace {

using print_server::Narrow;
using print_server::kOfficeB;

constexpr size_t kIniBound = 8u << 20;

class UsersApart : public PrintServerUsers {
protected:
    std::vector<const char16_t*> MorePrinters() const override { return {kOfficeB}; }

    std::u16string SettingsIni(int scope) const {
        HANDLE printer = nullptr;
        WCHAR ini[kPathChars] = {};
        if (OpenPrinterW(const_cast<LPWSTR>(Name()), &printer, nullptr)) {
            BuildSettingsIniPath(ini, kPathChars, scope, printer);
            ClosePrinter(printer);
        }
        return ini;
    }
    uint64_t HostSize(const std::u16string& windowsPath) const {
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(machine_.HostPath(windowsPath), error);
        return error ? 0 : size;
    }

    // The administrator installs both printers and gives the sample printer a machine-wide gamma;
    // alice, who may write the shared settings INI, then grows it with sections of her own until it
    // holds at least the bytes given.
    void AliceGrowsTheSharedIni(uint64_t bytes) {
        ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
            return OpenAsApplication(Name()) && OpenAsApplication(kOfficeB) &&
                   WriteMachineKey(Name(), u"GammaC", u"8");
        }));
        const std::u16string shared = SettingsIni(0);
        ASSERT_FALSE(shared.empty());
        ASSERT_TRUE(AsUserInNewProcess(kAlice, [&] {
            const std::u16string value(1000, u'j');
            std::u16string lines;
            for (int key = 0; key < 60; ++key) lines += u"k" + print_server::Decimal(key) + u"=" + value + u'\0';
            lines += u'\0';
            int section = 0;
            for (; HostSize(shared) + 2 * lines.size() < bytes; ++section) {
                const std::u16string name = u"Alice " + print_server::Decimal(section);
                if (!WritePrivateProfileSectionW(name.c_str(), lines.c_str(), shared.c_str())) return false;
            }
            // The last one fills the file up to the size given.
            const std::u16string name = u"Alice " + print_server::Decimal(section);
            const uint64_t size = HostSize(shared);
            const size_t fill = size + name.size() + 8 < bytes ? static_cast<size_t>(bytes - size - name.size() - 8) : 1;
            return WritePrivateProfileStringW(name.c_str(), u"k", std::u16string(fill, u'j').c_str(), shared.c_str()) &&
                   HostSize(shared) >= bytes;
        }));
    }

    // Carol's first open of the sample printer, then what she finds and what she saves of her own.
    void CarolsFirstOpenTakesOnlyHers(const UserView& first) {
        EXPECT_TRUE(AsUserInNewProcess(kCarol, [&] { return Sees(Name(), first); }));
        // Carol's own settings INI.
        ActAs(kCarol);
        ForgetCachedSystemAnswers();
        const std::u16string own = SettingsIni(1);
        ActAs(kAdministrator);
        ForgetCachedSystemAnswers();
        ASSERT_NE(own.find(u"\\carol\\"), std::u16string::npos);
        const uint64_t size = HostSize(own);
        const std::string text = machine_.ReadHostFile(own);
        EXPECT_GT(size, 0u);
        EXPECT_LT(size, kIniBound / 8);
        EXPECT_EQ(text.find("[Alice "), std::string::npos);
        // Her own preset and gamma are saved and stay hers; her first open of the other printer
        // starts her settings of it.
        EXPECT_TRUE(AsUserInNewProcess(kCarol, [] {
            return AddPresetAndGamma(Name(), u"Carol", 5) && Sees(Name(), {"Standard;Black and white;Carol;", "5"}) &&
                   Sees(kOfficeB, {"Standard;Black and white;", "0"});
        }));
    }
};

TEST_F(UsersApart, ANewUsersFirstCopyOfASharedIniJustUnderTheBoundTakesOnlyHerPrintersSettings) {
    AliceGrowsTheSharedIni(kIniBound - 256);
    const uint64_t shared = HostSize(SettingsIni(0));
    ASSERT_GE(shared, kIniBound - 256);
    ASSERT_LT(shared, kIniBound);
    // The machine-wide gamma of the printer is hers too.
    CarolsFirstOpenTakesOnlyHers({"Standard;Black and white;", "8"});
}

TEST_F(UsersApart, ANewUsersFirstCopyOfASharedIniPastTheBoundTakesNothingOfIt) {
    AliceGrowsTheSharedIni(kIniBound + 1);
    ASSERT_GT(HostSize(SettingsIni(0)), kIniBound);
    // The shared file is refused: her settings of the printer start from its install.
    CarolsFirstOpenTakesOnlyHers({"Standard;Black and white;", "0"});
}

// Alice's process holds the settings mutex of her session until the test lets it go, and tries to
// take the spooler's, which the spooler made when the printer was added: it is refused her.
// Meanwhile bob's and the administrator's applications open the printer, which spools EMF, and print
// a page, their own sessions and the spooler's print processor never waiting for her.
TEST_F(UsersApart, OneUsersHeldSettingsLockStallsNoOtherUsersOpensOrPrints) {
    ASSERT_TRUE(SetPrinterDatatype(Name(), u"NT EMF 1.008"));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(Name()); }));
    const ForkSignal held;
    const ForkSignal release;
    const pid_t alice = StartChildProcess([&] {
        ActAs(kAlice);
        HANDLE lock = CreateMutexW(nullptr, FALSE, u"TavlMutexTse");
        if (!lock || WaitForSingleObject(lock, 0) != WAIT_OBJECT_0) return 1;
        SetLastError(0xdeadbeef);
        HANDLE spoolers = CreateMutexW(nullptr, TRUE, u"Global\\TavlMutexTse");
        const bool refused = !spoolers && GetLastError() == ERROR_ACCESS_DENIED;
        if (spoolers) WaitForSingleObject(spoolers, 0);
        held.Send();
        if (!release.Wait()) return 2;
        ReleaseMutex(lock);
        return refused ? 0 : 3;
    });
    ASSERT_TRUE(held.Wait());
    for (const machine::User* user : {&kBob, &kAdministrator}) {
        SCOPED_TRACE(Narrow(user->name));
        const pid_t work = StartChildProcess([&] {
            ActAs(*user);
            ForgetCachedSystemAnswers();
            FlushContextCache(1);
            return OpenAsApplication(Name()) && PrintsAPage(Name()) ? 0 : 1;
        });
        // The work ends while alice still holds her lock.
        EXPECT_TRUE(WaitUntil([&] { return ChildProcessHasEnded(work); }));
        EXPECT_FALSE(ChildProcessHasEnded(alice));
        if (!ChildProcessHasEnded(work)) release.Send();
        EXPECT_EQ(WaitChildProcess(work), 0);
    }
    release.Send();
    EXPECT_EQ(WaitChildProcess(alice), 0);
}

}  // namespace
}  // namespace tavl::test
