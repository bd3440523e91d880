// A user's connections to a printer another server shares, made and removed through the spooler
// (AddPrinterConnectionW, DeletePrinterConnectionW): each is kept in the user's own hive and the
// printer's driver hears of it, so that its client-side install runs for the user who connects (the
// driver version recorded in the printer's section of the settings INI) and its clean-up when she
// removes it (the version emptied, the batch install marked undone).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/system/printer_paths.h"
#include "platform/machine/machine_control.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

constexpr char16_t kShared[] = u"\\\\SRV-A\\Copier";
constexpr char16_t kConnectionKey[] = u"Printers\\Connections\\,,SRV-A,Copier";

class PrinterConnections : public test::SamplePrinter {
protected:
    void SetUp() override {
        test::SamplePrinter::SetUp();
        // The print server SRV-A shares a printer of the sample's model; it was set up there.
        machine::PrinterSetup shared;
        shared.name = u"Copier";
        shared.serverName = u"SRV-A";
        shared.driverName = setup::kSampleDriverName;
        shared.runDriver = false;
        ASSERT_TRUE(machine::InstallPrinter(shared));
        ASSERT_TRUE(test::CreateProfiles({test::kAlice}));
    }
    // A key of the printer's section in the machine's settings INI; "<absent>" when it has none.
    static std::u16string SettingsKey(const char16_t* key) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(kShared), &printer, nullptr)) return u"<no printer>";
        WCHAR ini[261] = {};
        const bool built = BuildSettingsIniPath(ini, 261, 0, printer);
        ClosePrinter(printer);
        if (!built) return u"<no settings INI>";
        WCHAR value[64] = {};
        GetPrivateProfileStringW(kShared, key, u"<absent>", value, 64, ini);
        return value;
    }
    // Runs body as alice in a process of her own; true when it returned true.
    static bool AsAlice(const std::function<bool()>& body) {
        return test::RunInChildProcess([&] {
            test::ActAs(test::kAlice);
            return body();
        });
    }
    static bool HasConnectionKey() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kConnectionKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
};

TEST_F(PrinterConnections, TheDriverInstallsForTheUserWhoConnectsAndCleansUpWhenSheRemovesIt) {
    EXPECT_EQ(SettingsKey(u"DrvInstVersion"), u"<absent>");
    EXPECT_TRUE(AsAlice([] { return AddPrinterConnectionW(const_cast<LPWSTR>(kShared)) && HasConnectionKey(); }));
    const std::u16string version = SettingsKey(u"DrvInstVersion");
    EXPECT_NE(version, u"<absent>");
    EXPECT_NE(version, u"");
    EXPECT_FALSE(HasConnectionKey()) << "the connection is alice's, not the administrator's";

    EXPECT_TRUE(AsAlice([] {
        if (!DeletePrinterConnectionW(const_cast<LPWSTR>(kShared)) || HasConnectionKey()) return false;
        // Removed, it is no longer hers to remove.
        SetLastError(0);
        return !DeletePrinterConnectionW(const_cast<LPWSTR>(kShared)) && GetLastError() == ERROR_INVALID_PRINTER_NAME;
    }));
    EXPECT_EQ(SettingsKey(u"DrvInstVersion"), u"");
    EXPECT_EQ(SettingsKey(u"BatchInstallDone"), u"0");
    HANDLE still = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kShared), &still, nullptr)) << "the server still shares it";
    if (still) ClosePrinter(still);
}

// Only a printer a server shares is connected to, and only a connection the user has is removed.
TEST_F(PrinterConnections, ANameNoServerSharesIsRefused) {
    const struct {
        const char16_t* name;
        bool add;
    } refusals[] = {
        {setup::kSamplePrinterName, true},  // a printer of this machine
        {u"\\\\SRV-A\\Plotter", true},      // a printer the server does not share
        {u"\\\\SRV-A", true},               // a server alone
        {kShared, false},                   // a connection alice never made
    };
    for (const auto& refusal : refusals) {
        EXPECT_TRUE(AsAlice([&] {
            SetLastError(0);
            LPWSTR name = const_cast<LPWSTR>(refusal.name);
            const BOOL done = refusal.add ? AddPrinterConnectionW(name) : DeletePrinterConnectionW(name);
            return !done && GetLastError() == ERROR_INVALID_PRINTER_NAME;
        })) << std::string(refusal.name, refusal.name + std::char_traits<char16_t>::length(refusal.name));
    }
    EXPECT_EQ(SettingsKey(u"DrvInstVersion"), u"<absent>");
}

}  // namespace
}  // namespace tavl
