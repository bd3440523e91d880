// DrvDocumentEvent, DevQueryPrintEx, DrvPrinterEvent and DrvUpgradePrinter of tavlui on the sample
// printer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/spooler/devmode.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

using DocumentEventEntry = INT (*)(HANDLE, HDC, INT, ULONG, void*, ULONG, void*);
using QueryPrintEntry = BOOL (*)(DEVQUERYPRINT_INFO*);
using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);
using UpgradeEntry = BOOL (*)(DWORD, LPBYTE);
using PropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);

using Events = SamplePrinter;

TEST_F(Events, DocumentEventsTheDriverServesSucceed) {
    const auto event = UiEntry<DocumentEventEntry>("DrvDocumentEvent");
    ASSERT_NE(event, nullptr);
    struct EventCase {
        INT event;
        INT answer;
    };
    const EventCase cases[] = {
        {DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_SUCCESS},  {DOCUMENTEVENT_CREATEDCPOST, DOCUMENTEVENT_SUCCESS},
        {DOCUMENTEVENT_STARTDOC, DOCUMENTEVENT_SUCCESS},     {DOCUMENTEVENT_STARTPAGE, DOCUMENTEVENT_SUCCESS},
        {DOCUMENTEVENT_STARTDOCPOST, DOCUMENTEVENT_SUCCESS}, {DOCUMENTEVENT_RESETDCPRE, DOCUMENTEVENT_UNSUPPORTED},
        {DOCUMENTEVENT_ENDPAGE, DOCUMENTEVENT_UNSUPPORTED},  {DOCUMENTEVENT_ENDDOC, DOCUMENTEVENT_UNSUPPORTED},
        {DOCUMENTEVENT_ESCAPE, DOCUMENTEVENT_UNSUPPORTED},   {DOCUMENTEVENT_DELETEDC, DOCUMENTEVENT_UNSUPPORTED},
        {DOCUMENTEVENT_ENDDOCPOST, DOCUMENTEVENT_UNSUPPORTED},
    };
    for (const EventCase& c : cases) {
        EXPECT_EQ(event(printer_, nullptr, c.event, 0, nullptr, 0, nullptr), c.answer) << c.event;
    }
}

TEST_F(Events, QueryPrintRefusesOnlyWhatCannotBeMerged) {
    const auto query = UiEntry<QueryPrintEntry>("DevQueryPrintEx");
    const auto properties = UiEntry<PropertiesEntry>("DrvDocumentProperties");
    ASSERT_NE(query, nullptr);
    ASSERT_NE(properties, nullptr);
    EXPECT_FALSE(query(nullptr));
    DEVQUERYPRINT_INFO info{};
    info.cbSize = sizeof info;
    info.Level = 1;
    info.hPrinter = printer_;
    EXPECT_TRUE(query(&info));  // no device mode
    std::vector<BYTE> devmode(1236);
    ASSERT_EQ(properties(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, DM_OUT_BUFFER),
              1);
    info.pDevMode = reinterpret_cast<DEVMODEW*>(devmode.data());
    EXPECT_TRUE(query(&info));
}

TEST_F(Events, PrinterEventsWithoutWorkAnswerTrue) {
    const auto event = UiEntry<PrinterEventEntry>("DrvPrinterEvent");
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event(Name(), PRINTER_EVENT_CONFIGURATION_CHANGE, 0, 0));
    EXPECT_TRUE(event(Name(), PRINTER_EVENT_DELETE, 0, 0));
    EXPECT_TRUE(event(Name(), PRINTER_EVENT_DELETE_CONNECTION, 0, 0));
    EXPECT_TRUE(event(const_cast<LPWSTR>(u"No Such Printer"), PRINTER_EVENT_DELETE_CONNECTION, 0, 0));
    EXPECT_FALSE(event(const_cast<LPWSTR>(u"No Such Printer"), PRINTER_EVENT_ADD_CONNECTION, 0, 0));
    EXPECT_FALSE(event(const_cast<LPWSTR>(u"No Such Printer"), PRINTER_EVENT_INITIALIZE, 0, 0));
}

TEST_F(Events, UpgradeTakesLevelOneOfAnExistingPrinter) {
    const auto upgrade = UiEntry<UpgradeEntry>("DrvUpgradePrinter");
    ASSERT_NE(upgrade, nullptr);
    DRIVER_UPGRADE_INFO_1 info{Name(), nullptr};
    DRIVER_UPGRADE_INFO_1 missing{const_cast<LPWSTR>(u"No Such Printer"), nullptr};
    struct UpgradeCase {
        DWORD level;
        DRIVER_UPGRADE_INFO_1* info;
        BOOL answer;
    };
    const UpgradeCase cases[] = {{2, &info, FALSE}, {1, nullptr, FALSE}, {1, &missing, FALSE}, {1, &info, TRUE}};
    for (const UpgradeCase& c : cases) {
        SetLastError(0);
        EXPECT_EQ(upgrade(c.level, reinterpret_cast<LPBYTE>(c.info)), c.answer) << c.level;
        if (!c.answer) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.level;
        }
    }
}

// The sample printer with the printer data its driver's upgrade stores again (the names of its files)
// taken away, and the driver's registration as an installer names it to the spooler again.
class DriverUpgrade : public Events {
protected:
    static constexpr char16_t kStoredAgain[] = u"DriverIniFileName";

    void SetUp() override {
        Events::SetUp();
        if (HasFatalFailure()) return;
        HANDLE administered = OpenAdministered();
        ASSERT_NE(administered, nullptr);
        ASSERT_TRUE(StoredAgain());
        EXPECT_EQ(DeletePrinterDataW(administered, const_cast<LPWSTR>(kStoredAgain)),
                  static_cast<DWORD>(ERROR_SUCCESS));
        ClosePrinter(administered);
        ASSERT_FALSE(StoredAgain());
        DWORD needed = 0;
        GetPrinterDriverW(printer_, nullptr, 3, nullptr, 0, &needed);
        registered_.resize(needed);
        ASSERT_TRUE(GetPrinterDriverW(printer_, nullptr, 3, registered_.data(), needed, &needed));
    }
    // Whether the printer's data holds what the driver's upgrade stores.
    bool StoredAgain() const {
        DWORD type = 0, needed = 0;
        BYTE data[520];
        return GetPrinterDataW(printer_, const_cast<LPWSTR>(kStoredAgain), &type, data, sizeof data, &needed) ==
               ERROR_SUCCESS;
    }
    // The registered driver, its files named by full paths in the driver folder, as an installer may
    // name them; its strings live as long as the test.
    DRIVER_INFO_3W Registered() const { return *reinterpret_cast<const DRIVER_INFO_3W*>(registered_.data()); }

private:
    std::vector<BYTE> registered_;
};

// An installer adds the driver again over its registered version: the spooler has the new interface
// DLL upgrade each printer of the driver, which stores again the names of its files in the printer's
// data. Only an administrator adds a driver, and only one whose files lie in the driver folder.
TEST_F(DriverUpgrade, AddingTheDriverAgainUpgradesItsPrinters) {
    DRIVER_INFO_3W driver = Registered();
    DRIVER_INFO_3W lacking = driver;
    std::u16string missing = u"NoSuchData.TPD";
    lacking.pDataFile = missing.data();
    struct Refused {
        const char* what;
        DWORD level;
        DRIVER_INFO_3W* info;
        DWORD copyFlags;
        bool administrator;
        DWORD error;
    };
    constexpr DWORD kErrorInvalidLevel = 124;  // ERROR_INVALID_LEVEL
    const Refused refusals[] = {
        {"level 1", 1, &driver, APD_COPY_NEW_FILES, true, kErrorInvalidLevel},
        {"no info", 3, nullptr, APD_COPY_NEW_FILES, true, ERROR_INVALID_PARAMETER},
        {"a strict upgrade", 3, &driver, APD_STRICT_UPGRADE, true, ERROR_INVALID_PARAMETER},
        {"a file the folder lacks", 3, &lacking, APD_COPY_NEW_FILES, true, ERROR_FILE_NOT_FOUND},
        {"a standard user", 3, &driver, APD_COPY_NEW_FILES, false, ERROR_ACCESS_DENIED},
    };
    const machine::User administrator = machine::GetCurrentUser();
    for (const Refused& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        machine::SetCurrentUser({u"alice", refusal.administrator});
        SetLastError(0);
        EXPECT_FALSE(AddPrinterDriverExW(nullptr, refusal.level, reinterpret_cast<LPBYTE>(refusal.info),
                                         refusal.copyFlags));
        EXPECT_EQ(GetLastError(), refusal.error);
        machine::SetCurrentUser(administrator);
    }
    EXPECT_FALSE(StoredAgain());

    EXPECT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver), APD_COPY_NEW_FILES));
    EXPECT_TRUE(StoredAgain());
}

// The spooler only logs a printer's upgrade that fails: a driver added again whose interface DLL
// cannot be loaded (here its configuration file names the model description, no library) upgrades
// no printer, and the add still succeeds.
TEST_F(DriverUpgrade, AnInterfaceDllThatCannotBeLoadedUpgradesNothingAndTheAddSucceeds) {
    DRIVER_INFO_3W driver = Registered();
    driver.pConfigFile = driver.pDataFile;
    SetLastError(0xdeadbeef);
    EXPECT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver), APD_COPY_NEW_FILES));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(StoredAgain());
}

}  // namespace
}  // namespace tavl::test
