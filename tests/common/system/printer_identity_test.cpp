// Tests of the printer and driver names of a context.
#include <gtest/gtest.h>

#include <string>

#include "common/system/printer_identity.h"
#include "common/system/system_tests.h"
#include "common/fixtures/driver_context_fixture.h"

// Printer and driver names of a context: the published-name rebuild of connections, the
// fallback driver name and the language section.

namespace tavl {
namespace {

void SetClusterValue(HANDLE printer, const WCHAR* name, const std::u16string& value) {
    ASSERT_EQ(SetPrinterDataExW(printer, u"DsSpooler", name, REG_SZ,
                                reinterpret_cast<BYTE*>(const_cast<char16_t*>(value.c_str())),
                                static_cast<DWORD>((value.size() + 1) * 2)),
              static_cast<DWORD>(ERROR_SUCCESS));
}

class PrinterIdentityTest : public ::testing::Test {
protected:
    void TearDown() override { ForgetCachedSystemAnswers(); }
};

TEST_F(PrinterIdentityTest, ConnectionsTakeThePublishedNameOnVistaOrLater) {
    const struct {
        const char* name;
        DWORD major;
        const char16_t* server;   // null: value absent
        const char16_t* printer;
        std::u16string expected;
    } cases[] = {
        {"published", 10, u"CLUSTER1", u"Copier-1", u"\\\\CLUSTER1\\Copier-1"},
        {"empty server", 10, u"", u"Copier-1", u"\\\\SRV-A\\Copier"},
        {"missing printer", 10, u"CLUSTER1", nullptr, u"\\\\SRV-A\\Copier"},
        {"Windows XP", 5, u"CLUSTER1", u"Copier-1", u"\\\\SRV-A\\Copier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DriverContext fixture({.printerName = u"Copier", .serverName = u"SRV-A"});
        machine::OsVersion os;
        os.major = c.major;
        os.minor = 1;
        machine::SetOsVersion(os);
        ForgetCachedSystemAnswers();
        if (c.server) SetClusterValue(fixture.Printer(), u"shortServerName", c.server);
        if (c.printer) SetClusterValue(fixture.Printer(), u"printerName", c.printer);

        EXPECT_EQ(std::u16string(GetPrinterName(fixture.Context())), c.expected);
        WCHAR copy[261] = u"unchanged";
        EXPECT_EQ(CopyPrinterName(fixture.Printer(), copy, 261), copy);
        EXPECT_EQ(std::u16string(copy), c.expected);
        EXPECT_TRUE(CopyPrinterInfoName(fixture.Printer(), copy));
        EXPECT_EQ(std::u16string(copy), u"\\\\SRV-A\\Copier");
    }
}

TEST_F(PrinterIdentityTest, CopyPrinterNameNeverWritesPastItsLimit) {
    test::DriverContext fixture({.printerName = u"Copier", .serverName = u"SRV-A"});
    SetClusterValue(fixture.Printer(), u"shortServerName", u"A-VERY-LONG-CLUSTER");
    SetClusterValue(fixture.Printer(), u"printerName", u"Copier-1");
    WCHAR copy[32] = u"unchanged";
    // "\\SRV-A\Copier" (14) fits 15; the rebuilt name (30) does not and is not used.
    EXPECT_EQ(std::u16string(CopyPrinterName(fixture.Printer(), copy, 15)), u"\\\\SRV-A\\Copier");
    WideCopyN(copy, 32, u"unchanged");
    EXPECT_EQ(std::u16string(CopyPrinterName(fixture.Printer(), copy, 14)), u"unchanged");
    EXPECT_EQ(std::u16string(CopyPrinterName(fixture.Printer(), copy, 31)),
              u"\\\\A-VERY-LONG-CLUSTER\\Copier-1");
    EXPECT_EQ(CopyPrinterName(fixture.Printer(), nullptr, 31), nullptr);
}

TEST_F(PrinterIdentityTest, UnreadablePrinterGivesEmptyNameAndTheFallbackDriverName) {
    test::ContextOptions options;
    options.installPrinter = false;
    test::DriverContext fixture(options);
    EXPECT_EQ(std::u16string(GetPrinterName(fixture.Context())), u"");
    EXPECT_EQ(std::u16string(GetDriverName(fixture.Context())), u"TAVL Fallback Driver");
    WCHAR copy[261] = u"kept";
    EXPECT_FALSE(CopyPrinterInfoName(nullptr, copy));
    EXPECT_EQ(std::u16string(CopyPrinterName(nullptr, copy, 261)), u"kept");
    EXPECT_EQ(CopyDriverName(nullptr, nullptr), nullptr);
}

TEST_F(PrinterIdentityTest, DriverNameIsKeptOnceFound) {
    test::DriverContext fixture;
    EXPECT_EQ(std::u16string(GetPrinterName(fixture.Context())), u"Office Copier");
    EXPECT_EQ(std::u16string(GetDriverName(fixture.Context())), test::kContextDriverName);
    WCHAR copy[261] = {};
    EXPECT_EQ(std::u16string(CopyDriverName(fixture.Printer(), copy)), test::kContextDriverName);
    // The slot is filled once: a later change of the printer's driver is not seen.
    WideCopyN(fixture.WorkArea().driverName, 261, u"Kept Driver");
    EXPECT_EQ(std::u16string(GetDriverName(fixture.Context())), u"Kept Driver");
}

TEST_F(PrinterIdentityTest, LanguageSectionFollowsTheContextKind) {
    test::DriverContext fixture;
    const std::u16string printerHelp = u"TVK7K1fr.hlp";
    SetPrinterDataW(fixture.Printer(), const_cast<LPWSTR>(u"HelpFileName"), REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<char16_t*>(printerHelp.c_str())),
                    static_cast<DWORD>((printerHelp.size() + 1) * 2));
    const struct {
        uint16_t kind;
        const char16_t* section;
    } cases[] = {{kContextKindFull, u"fr"}, {kContextKindInstall, u"gm"}, {kContextKindInstallAlt, u"fr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fixture.WorkArea().contextKind = c.kind;
        InitLanguageSection(fixture.Context());
        EXPECT_EQ(std::u16string(fixture.WorkArea().languageSection), c.section);
    }
    // The section of setting 169: the model's default language, English.
    EXPECT_EQ(std::u16string(GetLanguageSection(fixture.Context())), u"us");
    EXPECT_EQ(std::u16string(fixture.WorkArea().languageSection), u"us");
}

}  // namespace
}  // namespace tavl
