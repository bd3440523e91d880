// Who may change the registry, as Windows' default access lists have it: every user reads
// HKEY_LOCAL_MACHINE, only administrators (and the spooler as itself) change it; each user's
// HKEY_CURRENT_USER is that user's. A standard user's attacks on the spooler's printer keys and the
// driver's settings root are refused with nothing changed, while the spooler still writes what it
// keeps for its users.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winsplp.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

// The same name is used to install the printer, to open it through the spooler and as the
// TAVLPrinterName text, and it is also the last part of kPrinterKey, so a new name must be changed
// in both constants.
constexpr char16_t kPrinter[] = u"Office Printer";
constexpr char16_t kPrinterKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer";
constexpr char16_t kDriverKey[] = u"SOFTWARE\\ZORVI\\TavlDrv";

std::u16string ReadRegistryText(HKEY root, const char16_t* key, const char16_t* value) {
    WCHAR text[260] = {};
    // RegQueryValueExW takes the buffer size in bytes, not characters. The zeroed buffer also
    // leaves a terminator after text that fills less than all of it.
    DWORD size = sizeof text;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return u"<no key>";
    const LONG status = RegQueryValueExW(opened, value, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS ? std::u16string(text) : u"<none>";
}

LONG SetText(HKEY key, const char16_t* value, const char16_t* text) {
    // A REG_SZ size is in bytes and includes the terminating null: "green" is 5 characters, so (5
    // + 1) * 2 = 12 bytes.
    const DWORD bytes = static_cast<DWORD>((std::u16string(text).size() + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

// Opens a key for reading and tries one change through the handle.
LONG ChangeThroughKey(HKEY root, const char16_t* path, const std::function<LONG(HKEY)>& change) {
    HKEY key = nullptr;
    // Every user may open these machine keys for reading, so a standard user gets past this step
    // and the status returned is that of the change itself. Asking for write access here would be
    // refused at the open, and the change would never be tried.
    LONG status = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status;
    status = change(key);
    RegCloseKey(key);
    return status;
}

class RegistryAccess : public ::testing::Test {
protected:
    // The driver goes in before the printer that names it. The ASSERT checks are fatal, so a
    // failed step keeps the test body from running against a half-built machine.
    void SetUp() override {
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
        machine::DriverSetup driver;
        driver.name = u"Office Driver";
        driver.driverFile = u"tavlgr.dll";
        driver.configFile = u"tavlui.dll";
        ASSERT_TRUE(machine::InstallDriver(driver));
        machine::PrinterSetup printer;
        printer.name = kPrinter;
        printer.driverName = u"Office Driver";
        ASSERT_TRUE(machine::InstallPrinter(printer));
        // The administrator's install left the driver's settings root and the printer's data.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(SetText(key, u"_TAVLDirectory", u"C:\\_tavl"), ERROR_SUCCESS);
        RegCloseKey(key);
        // RegCreateKeyExW opens the key if it already exists, so this works whether or not the
        // printer's installation made it.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kPrinterKey) + u"\\PrinterDriverData").c_str(), 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(SetText(key, u"TAVLPrinterName", kPrinter), ERROR_SUCCESS);
        RegCloseKey(key);
        // The id gives the refusal test a known value to find unchanged. The spooler test deletes
        // it first.
        ASSERT_EQ(ChangeThroughKey(HKEY_LOCAL_MACHINE, kPrinterKey,
                                   [](HKEY printer) { return SetText(printer, u"Per-User Defaults Id", u"Office Printer#1"); }),
                  ERROR_SUCCESS);
    }

    // GoogleTest builds a new fixture object for each test, so this member is constructed before
    // SetUp and destroyed after the test body.
    test::TestMachine machine_;
};

// Alice's attacks through the registry calls: each is refused with ERROR_ACCESS_DENIED, and every
// user still sees the values the administrator left.
TEST_F(RegistryAccess, AStandardUserCannotChangeTheMachinesKeys) {
    const std::u16string dataKey = std::u16string(kPrinterKey) + u"\\PrinterDriverData";
    // The label names the attack in failure messages and in the printed table. The function
    // returns the registry status unchanged for comparison.
    struct Attack {
        const char* what;
        std::function<LONG()> run;
    };
    // Building the table runs nothing; the lambdas run in the loop below, after the switch to
    // alice. Those that capture by reference use dataKey, which must therefore outlive the table.
    const std::vector<Attack> attacks = {
        {"the printer's driver", [] {
             return ChangeThroughKey(HKEY_LOCAL_MACHINE, kPrinterKey,
                                     [](HKEY key) { return SetText(key, u"Printer Driver", u"Nothing"); });
         }},
        {"the printer's name the driver keeps", [&] {
             return ChangeThroughKey(HKEY_LOCAL_MACHINE, dataKey.c_str(),
                                     [](HKEY key) { return SetText(key, u"TAVLPrinterName", u"Old Name"); });
         }},
        {"the users' defaults id", [] {
             return ChangeThroughKey(HKEY_LOCAL_MACHINE, kPrinterKey,
                                     [](HKEY key) { return SetText(key, u"Per-User Defaults Id", u"x#9"); });
         }},
        {"the settings root, into the driver folder", [] {
             return ChangeThroughKey(HKEY_LOCAL_MACHINE, kDriverKey, [](HKEY key) {
                 return SetText(key, u"_TAVLDirectory", u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3");
             });
         }},
        {"the settings root deleted", [] {
             // SetUp wrote this value, so the expected refusal cannot be confused with the error
             // for a missing value.
             return ChangeThroughKey(HKEY_LOCAL_MACHINE, kDriverKey,
                                     [](HKEY key) { return RegDeleteValueW(key, u"_TAVLDirectory"); });
         }},
        {"a key created", [] {
             HKEY key = nullptr;
             // Only KEY_READ is requested, so the refusal has to come from creating the key, not
             // from the access asked for on the new handle.
             const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\ZORVI\\TavlDrv\\Planted", 0, nullptr, 0,
                                                 KEY_READ, nullptr, &key, nullptr);
             if (key) RegCloseKey(key);
             return status;
         }},
        {"an existing key opened for writing", [] {
             HKEY key = nullptr;
             // Here the key exists and nothing would be created, so it is the KEY_WRITE request
             // that must be refused. The same call with KEY_READ succeeds further down.
             const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                                 &key, nullptr);
             if (key) RegCloseKey(key);
             return status;
         }},
        {"the printer's data key deleted", [&] {
             return RegDeleteKeyW(HKEY_LOCAL_MACHINE, dataKey.c_str());
         }},
        {"the driver, after RevertToPrinterSelf outside the spooler", [] {
             // Outside the spooler, reverting must not lend alice any rights. The returned token
             // is handed back afterwards, once the status is saved, so that the checks after the
             // loop run as alice again; a null token means there is nothing to restore.
             const HANDLE client = RevertToPrinterSelf();
             const LONG status = ChangeThroughKey(HKEY_LOCAL_MACHINE, kPrinterKey,
                                                  [](HKEY key) { return SetText(key, u"Printer Driver", u"Nothing"); });
             if (client) ImpersonatePrinterClient(client);
             return status;
         }},
    };
    test::ActAs(kAlice);
    std::vector<test::ActionOutcome> outcomes;
    for (const Attack& attack : attacks) {
        const LONG status = attack.run();
        outcomes.push_back({kAlice.name, attack.what, ERROR_ACCESS_DENIED, static_cast<DWORD>(status)});
        // EXPECT rather than ASSERT lets the remaining attacks run after a failure, so the table
        // below shows every outcome.
        EXPECT_EQ(status, ERROR_ACCESS_DENIED) << attack.what;
    }
    test::PrintActionTable("alice against HKEY_LOCAL_MACHINE", outcomes);
    // Opening an existing key to read it is still every user's.
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (key) RegCloseKey(key);
    // A refusal status alone does not prove that nothing was written, so the values are read back
    // as each user, which also shows that no user gets a different view of the machine's keys.
    for (const machine::User& user : {kAlice, kBob, kAdministrator}) {
        test::ActAs(user);
        EXPECT_EQ(ReadRegistryText(HKEY_LOCAL_MACHINE, kPrinterKey, u"Printer Driver"), u"Office Driver");
        EXPECT_EQ(ReadRegistryText(HKEY_LOCAL_MACHINE, dataKey.c_str(), u"TAVLPrinterName"), kPrinter);
        EXPECT_EQ(ReadRegistryText(HKEY_LOCAL_MACHINE, kPrinterKey, u"Per-User Defaults Id"), u"Office Printer#1");
        EXPECT_EQ(ReadRegistryText(HKEY_LOCAL_MACHINE, kDriverKey, u"_TAVLDirectory"), u"C:\\_tavl");
        EXPECT_EQ(ReadRegistryText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\ZORVI\\TavlDrv\\Planted", u""), u"<no key>");
    }
    // The administrator changes them.
    test::ActAs(kAdministrator);
    // The same helper and the same value succeed for the administrator, which shows that alice was
    // refused for who she is and not because the call could never work.
    EXPECT_EQ(ChangeThroughKey(HKEY_LOCAL_MACHINE, kDriverKey,
                               [](HKEY key) { return SetText(key, u"_TAVLDirectory", u"D:\\_tavl"); }),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadRegistryText(HKEY_LOCAL_MACHINE, kDriverKey, u"_TAVLDirectory"), u"D:\\_tavl");
}

// A user's own HKEY_CURRENT_USER is hers to change: keys created, values set and deleted, keys
// deleted.
TEST_F(RegistryAccess, EachUserChangesHerOwnCurrentUserHive) {
    test::ActAs(kAlice);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Mine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, u"Colour", u"green"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"Colour"), ERROR_SUCCESS);
    RegCloseKey(key);
    // The key is deleted by its path from the root, after its own handle is closed. RegDeleteKeyW
    // refuses a key that still has subkeys, and this one has none.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Mine"), ERROR_SUCCESS);
}

// The spooler writes what it keeps for its users as itself: alice's own default device mode gets
// the printer's id in the machine's key, and printer data changes only through a handle that may
// administer the printer.
TEST_F(RegistryAccess, TheSpoolerStillWritesForItsUsers) {
    test::ActAs(kAdministrator);
    // With the id from SetUp gone, finding one later proves that it was written during this test.
    // The deletion must succeed, or the old id would satisfy that check.
    ASSERT_EQ(ChangeThroughKey(HKEY_LOCAL_MACHINE, kPrinterKey,
                               [](HKEY key) { return RegDeleteValueW(key, u"Per-User Defaults Id"); }),
              ERROR_SUCCESS);
    test::ActAs(kAlice);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr));
    DEVMODEW devMode{};
    devMode.dmSize = sizeof devMode;
    // Level 9 carries the calling user's own default device mode, as a pointer to devMode, which
    // must stay alive through the SetPrinterW call.
    PRINTER_INFO_9W own{&devMode};
    EXPECT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&own), 0));
    // Alice cannot write this value through the registry herself, so its presence shows that the
    // spooler wrote it under its own identity. Only its presence matters here, not its text.
    EXPECT_NE(ReadRegistryText(HKEY_LOCAL_MACHINE, kPrinterKey, u"Per-User Defaults Id"), u"<none>");
    DWORD value = 1;
    // SetPrinterDataW returns its error code directly, so the result is compared without
    // GetLastError. Alice's handle was good enough for her own defaults but not for data shared by
    // all the printer's users.
    EXPECT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"BidiFlag"), REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                              sizeof value),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ClosePrinter(printer);
    test::ActAs(kAdministrator);
    // The printer is opened again after the switch of user, because the right to administer it
    // belongs to the handle. Both opens pass null defaults, so only the user differs between the
    // refused call and the accepted one.
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr));
    EXPECT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"BidiFlag"), REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                              sizeof value),
              static_cast<DWORD>(ERROR_SUCCESS));
    ClosePrinter(printer);
}

}  // namespace
}  // namespace tavl
