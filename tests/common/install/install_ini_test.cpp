// The install INI: its path, the "*" reading convention, the test whether a section holds work,
// the done markers and the spool and settings-root overrides.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/context/printer_context_open.h"
#include "common/install/folder_overrides.h"
#include "common/install/install_markers.h"
#include "common/install/install_section_state.h"
#include "common/install/installing_flag.h"
#include "common/system/registry_values.h"
#include "common/install/install_fixture.h"
#include "platform/spooler/winspool.h"

namespace tavl::test {
namespace {

using InstallIni = InstallIniTest;

// The text "x" is a sentinel: with 259 characters the builder must leave the buffer untouched,
// even though the path itself is far shorter. The context's own path must equal the one the
// fixture built.
TEST_F(InstallIni, PathIsTavlIniInTheSystemFolderAndNeedsAFullBuffer) {
    EXPECT_EQ(iniPath_, u"C:\\WINDOWS\\system32\\TAVL.ini");
    WCHAR small[259];
    small[0] = u'x';
    small[1] = 0;
    BuildMachineInstallIniPath(small, 259);
    EXPECT_EQ(std::u16string(small), u"x");
    EXPECT_EQ(std::u16string(GetMachineInstallIniPath(context_)), iniPath_);
}

// "*" reads like a missing key, so a template can list a key without asking for anything. Empty is
// a separate state because some keys treat it as an order to clear.
TEST_F(InstallIni, KeysReadAbsentEmptyOrValue) {
    WriteInstallIni("Empty=\r\nStar=*\r\nValue=12\r\n");
    WCHAR buffer[8];
    EXPECT_EQ(ReadInstallKey(iniPath_.c_str(), section_.c_str(), u"Missing", buffer, 8), InstallKeyState::Absent);
    EXPECT_EQ(ReadInstallKey(iniPath_.c_str(), section_.c_str(), u"Star", buffer, 8), InstallKeyState::Absent);
    EXPECT_EQ(ReadInstallKey(iniPath_.c_str(), section_.c_str(), u"Empty", buffer, 8), InstallKeyState::Empty);
    EXPECT_EQ(ReadInstallKey(iniPath_.c_str(), section_.c_str(), u"Value", buffer, 8), InstallKeyState::Value);
    EXPECT_EQ(std::u16string(buffer), u"12");
}

// Whether an empty key is work depends on the key. For SetUserCode and TAVLDirectory it is, since
// empty switches the code off or clears the override; for DefaultTst and SetUserID it is not.
// SpoolDirectory never counts here, even with a folder, and neither do the markers an earlier
// install left.
TEST_F(InstallIni, SectionIsSettledUnlessAKeyHoldsWork) {
    const struct {
        const char* lines;
        bool settled;
    } cases[] = {
        {"", true},
        {"SpoolDirectory=C:\\spool\r\n", true},
        {"DefaultTst=\r\n", true},
        {"DefaultTst=model.tsb\r\n", false},
        {"SetUserCode=*\r\n", true},
        {"SetUserCode=\r\n", false},
        {"SetUserCode=1234\r\n", false},
        {"SetUserID=\r\n", true},
        {"SetUserID=abc\r\n", false},
        {"SetOwnerID=owner\r\n", false},
        // The sample model has no extended job-control items: the authentication keys are no work.
        {"SetAuthenticationMode=1\r\n", true},
        {"TAVLDirectory=*\r\n", true},
        {"TAVLDirectory=\r\n", false},
        {"DrvInstSet=1\r\nBatchInstallDone=1\r\nDefaultTstName=x.tsb\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteInstallIni(c.lines);
        EXPECT_EQ(IsInstallSectionSettled(iniPath_.c_str(), section_.c_str()) != FALSE, c.settled);
        // The same question asked by section name, by context and by printer handle; each must be
        // the exact opposite of settled.
        EXPECT_EQ(HasPendingInstallSettings(section_.c_str()) != FALSE, !c.settled);
        EXPECT_EQ(HasContextInstallSettings(context_) != FALSE, !c.settled);
        EXPECT_EQ(HasInstallSectionForPrinter(printer_) != FALSE, !c.settled);
    }
    // A null section is reported as not settled, so FALSE alone does not prove that there is work.
    EXPECT_FALSE(IsInstallSectionSettled(iniPath_.c_str(), nullptr));
}

// WriteInstallIni is deliberately not called, so all three lookups run without any install keys.
TEST_F(InstallIni, NoInstallIniMeansNoPendingWork) {
    EXPECT_FALSE(HasPendingInstallSettings(section_.c_str()));
    EXPECT_FALSE(HasContextInstallSettings(context_));
    EXPECT_FALSE(HasInstallSectionForPrinter(printer_));
}

// The two markers live in different places: DrvInstSet is read back from the INI section, while
// BatchInstallDone is written there as text and also to printer data, where IsBatchInstallDone
// finds it through the printer handle. Writing 0 takes either marker back.
TEST_F(InstallIni, DrvInstSetMarkerAndBatchInstallDone) {
    WriteInstallIni("");
    EXPECT_FALSE(IsDrvInstSet(iniPath_.c_str(), section_.c_str()));
    EXPECT_TRUE(MarkDrvInstSet(iniPath_.c_str(), section_.c_str(), 1));
    EXPECT_TRUE(IsDrvInstSet(iniPath_.c_str(), section_.c_str()));
    EXPECT_EQ(InstallKey(u"DrvInstSet"), "1");
    MarkDrvInstSet(iniPath_.c_str(), section_.c_str(), 0);
    EXPECT_FALSE(IsDrvInstSet(iniPath_.c_str(), section_.c_str()));

    EXPECT_FALSE(IsBatchInstallDone(printer_));
    WriteBatchInstallDone(iniPath_.c_str(), section_.c_str(), 1, true, context_);
    EXPECT_EQ(InstallKey(u"BatchInstallDone"), "1");
    EXPECT_TRUE(IsBatchInstallDone(printer_));
    DWORD type = 0, size = 0;
    uint32_t stored = 0;
    ASSERT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(u"BatchInstallDone"), &type,
                              reinterpret_cast<BYTE*>(&stored), sizeof stored, &size),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The printer-data copy is a four-byte binary value, unlike the text "1" in the INI.
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 4u);
    WriteBatchInstallDone(iniPath_.c_str(), section_.c_str(), 0, true, context_);
    EXPECT_FALSE(IsBatchInstallDone(printer_));
}

// The marker is set back to "0" and not deleted, so the key is still there after the open.
TEST_F(InstallIni, AFullContextOpenClearsDrvInstSet) {
    WriteInstallIni("DrvInstSet=1\r\n");
    ClosePrinterContext(context_);
    // Flushed after the close so that the open below cannot be answered from the cache.
    FlushContextCache(1);
    // Stored back in context_ because the fixture's helpers go on using that member.
    context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context_, nullptr);
    EXPECT_EQ(InstallKey(u"DrvInstSet"), "0");
}

TEST_F(InstallIni, InstallingFlagForcesTheMachineScope) {
    {
        // Lives to the end of the inner block, so the flag is up during the open and must be down
        // again at the check after the block.
        InstallingFlagScope installing;
        PrinterContext* context = OpenPrinterContextEx(printer_, printer_, nullptr, kContextKindInstall,
                                                       kAccessPropertySheets);
        ASSERT_NE(context, nullptr);
        // The caller asked for property-sheet access only; the machine-scope bit was added by the
        // open.
        EXPECT_NE(context->workArea->accessWord & kAccessMachineScope, 0u);
        ClosePrinterContext(context);
    }
    EXPECT_FALSE(IsInstallingFlagSet());
}

// Gives "<absent>" for a value that cannot be read, which keeps it apart from one stored as empty
// text. The tests below need that difference, because clearing an override stores an empty string.
std::u16string DriverValue(const WCHAR* name) {
    WCHAR value[kPathChars] = {};
    // The size is passed in bytes, not characters.
    if (!ReadDriverRegistryValue(name, value, sizeof value)) return u"<absent>";
    return value;
}

// SpoolDirectoryAll is compared with case: "ON" stores the folder in the driver's registry values,
// "on" only in this printer's data. Environment variables are expanded before storing, so
// %SYSTEMDRIVE%\spool becomes C:\spool. The folder is created first because a missing one is
// refused.
TEST_F(InstallIni, SpoolDirectoryGoesMachineWideOnlyForExactlyOn) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\spool", nullptr));
    WriteInstallIni("SpoolDirectory=%SYSTEMDRIVE%\\spool\r\nSpoolDirectoryAll=ON\r\n");
    ApplySpoolDirectory(iniPath_.c_str(), section_.c_str(), context_);
    EXPECT_EQ(DriverValue(u"SpoolDirectory"), u"C:\\spool");
    EXPECT_EQ(PrinterDataText(printer_, u"SpoolDirectory"), u"<absent>");
    EXPECT_EQ(InstallKey(u"SpoolDirectory"), "<absent>");
    EXPECT_EQ(InstallKey(u"SpoolDirectoryAll"), "<absent>");

    WriteInstallIni("SpoolDirectory=C:\\spool\r\nSpoolDirectoryAll=on\r\n");
    ApplySpoolDirectory(iniPath_.c_str(), section_.c_str(), context_);
    EXPECT_EQ(PrinterDataText(printer_, u"SpoolDirectory"), u"C:\\spool");

    // An empty folder needs no existing directory: it replaces the C:\spool stored by the first
    // step with empty text.
    WriteInstallIni("SpoolDirectory=\r\nSpoolDirectoryAll=ON\r\n");
    ApplySpoolDirectory(iniPath_.c_str(), section_.c_str(), context_);
    EXPECT_EQ(DriverValue(u"SpoolDirectory"), u"");
}

TEST_F(InstallIni, LongOrMissingSpoolFoldersAreNotStoredButTheKeysGo) {
    std::u16string longFolder = u"C:\\" + std::u16string(236, u'd');  // 239 characters
    // Created so that only its length can be the reason for refusal; the second folder is short
    // but does not exist.
    ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    for (const std::u16string& folder : {longFolder, std::u16string(u"C:\\nowhere")}) {
        WriteInstallIni("SpoolDirectory=" + Utf8FromWide(folder) + "\r\n");
        ApplySpoolDirectory(iniPath_.c_str(), section_.c_str(), context_);
        EXPECT_EQ(PrinterDataText(printer_, u"SpoolDirectory"), u"<absent>");
        EXPECT_EQ(InstallKey(u"SpoolDirectory"), "<absent>");
    }
}

// The stored root is the expanded folder with \_tavl added, under a value name that starts with an
// underscore, unlike the INI key.
TEST_F(InstallIni, SettingsRootOverride) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\WINDOWS\\roots", nullptr));
    WriteInstallIni("TAVLDirectory=%SYSTEMROOT%\\roots\r\n");
    ApplyInstallIniSettingsRoot(printer_, section_.c_str());
    EXPECT_EQ(DriverValue(u"_TAVLDirectory"), u"C:\\WINDOWS\\roots\\_tavl");
    EXPECT_EQ(InstallKey(u"TAVLDirectory"), "<absent>");

    // A missing folder changes nothing: the root stored by the step before stays in force.
    WriteInstallIni("TAVLDirectory=C:\\missing\r\n");
    ApplyInstallIniSettingsRoot(printer_, section_.c_str());
    EXPECT_EQ(DriverValue(u"_TAVLDirectory"), u"C:\\WINDOWS\\roots\\_tavl");

    // Empty clears the override, leaving the value present with no text.
    WriteInstallIni("TAVLDirectory=\r\n");
    ApplyInstallIniSettingsRoot(printer_, section_.c_str());
    EXPECT_EQ(DriverValue(u"_TAVLDirectory"), u"");
}

}  // namespace
}  // namespace tavl::test
