// Printer-data values of the driver's identity, with their exact stored sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/resources/languages.h"
#include "common/system/printer_data.h"
#include "common/system/registry_values.h"
#include "common/fixtures/driver_context_fixture.h"

namespace tavl {
namespace {

struct StoredValue {
    DWORD status = 0;
    DWORD type = 0;
    std::vector<BYTE> bytes;
    std::u16string Text() const {
        std::u16string text(bytes.size() / 2, u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        return text;
    }
};

StoredValue ReadStored(HANDLE printer, const WCHAR* name) {
    StoredValue value;
    DWORD needed = 0;
    value.status = GetPrinterDataW(printer, const_cast<LPWSTR>(name), &value.type, nullptr, 0, &needed);
    value.bytes.resize(needed);
    value.status = GetPrinterDataW(printer, const_cast<LPWSTR>(name), &value.type, value.bytes.data(),
                                   needed, &needed);
    return value;
}

// A text with (or without) its terminator, as stored.
std::u16string Stored(const std::u16string& text, bool terminator) {
    return terminator ? text + u'\0' : text;
}

TEST(PrinterDataTest, DriverFileNamesAreStoredWithTheirExactSizes) {
    test::DriverContext fixture;
    ASSERT_TRUE(fixture.Machine().WriteHostFile(
        std::u16string(test::kContextDriverFolder) + u"TVK7K1.mdl",
        "[DriversFileName]\r\nDriverEDFileName=TVK7K1ED.DLL\r\n"));
    EXPECT_TRUE(StoreDriverFileNames(fixture.Printer(), fixture.Context()));

    const struct {
        const WCHAR* name;
        std::u16string stored;
    } cases[] = {
        {u"SPLUserModePrinterDriver", Stored(u"TVK7K1PI.DLL", false)},
        {u"DriverIniFileName", Stored(u"TVK7K1.ini", false)},
        {u"DriverGRFileName", Stored(u"tavlgr.dll", true)},
        {u"DriverEDFileName", Stored(u"TVK7K1ED.DLL", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        const StoredValue value = ReadStored(fixture.Printer(), c.name);
        EXPECT_EQ(value.status, static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(value.Text(), c.stored);
    }
}

TEST(PrinterDataTest, ApplicationDllNameIsCutTo25CharactersAndEmptyIsStoredEmpty) {
    test::DriverContext fixture;
    const std::u16string ini = std::u16string(test::kContextDriverFolder) + u"TVK7K1.mdl";
    ASSERT_TRUE(fixture.Machine().WriteHostFile(
        ini, "[DriversFileName]\r\nDriverEDFileName=" + std::string(30, 'e') + "\r\n"));
    EXPECT_TRUE(StoreDriverEDFileName(fixture.Context()));
    EXPECT_EQ(ReadStored(fixture.Printer(), u"DriverEDFileName").Text(),
              Stored(std::u16string(25, u'e'), true));

    ASSERT_TRUE(fixture.Machine().WriteHostFile(ini, "[Other]\r\n"));
    EXPECT_TRUE(StoreDriverEDFileName(fixture.Context()));
    EXPECT_EQ(ReadStored(fixture.Printer(), u"DriverEDFileName").Text(), Stored(u"", true));
}

TEST(PrinterDataTest, HelpFileNameComesFromTheDriverRegistration) {
    test::DriverContext fixture;
    WCHAR buffer[64] = {};
    EXPECT_FALSE(LoadHelpFileNameValue(buffer, sizeof buffer, fixture.Context()));
    EXPECT_EQ(GetHelpFileLanguage(fixture.Context()), 1);
    EXPECT_TRUE(StoreHelpFileNameValue(fixture.Context()));
    EXPECT_EQ(ReadStored(fixture.Printer(), u"HelpFileName").Text(), Stored(u"TVK7K1gm.HLP", true));
    EXPECT_TRUE(LoadHelpFileNameValue(buffer, sizeof buffer, fixture.Context()));
    EXPECT_EQ(std::u16string(buffer), u"TVK7K1gm.HLP");
    EXPECT_FALSE(LoadPrinterHelpFileName(nullptr, sizeof buffer, fixture.Printer()));
    EXPECT_FALSE(LoadPrinterHelpFileName(buffer, 0, fixture.Printer()));
    EXPECT_EQ(GetHelpFileLanguage(fixture.Context()), 4);
    EXPECT_EQ(std::u16string(GetHelpFileLanguageCode(fixture.Context())), u"gm");
    EXPECT_EQ(std::u16string(GetPrinterHelpLanguageCode(fixture.Printer())), u"gm");
    EXPECT_EQ(GetDriverHelpLanguage(fixture.Context()), 4);
}

TEST(PrinterDataTest, PrinterNameRoundTripsIntoABufferOrTheSlot) {
    test::DriverContext fixture;
    EXPECT_TRUE(StorePrinterNameValue(fixture.Printer()));
    EXPECT_TRUE(StoreDriverNameValue(fixture.Printer()));
    EXPECT_EQ(ReadStored(fixture.Printer(), u"TAVLPrinterName").Text(), Stored(u"Office Copier", true));
    EXPECT_EQ(ReadStored(fixture.Printer(), u"DriverName").Text(),
              Stored(test::kContextDriverName, true));
    WCHAR buffer[261] = {};
    EXPECT_TRUE(LoadPrinterNameValue(fixture.Printer(), buffer, nullptr));
    EXPECT_EQ(std::u16string(buffer), u"Office Copier");
    EXPECT_TRUE(LoadPrinterNameValue(fixture.Printer(), nullptr, fixture.Context()));
    EXPECT_EQ(std::u16string(fixture.WorkArea().printerName), u"Office Copier");
    EXPECT_FALSE(LoadPrinterNameValue(fixture.Printer(), nullptr, nullptr));
    EXPECT_FALSE(StorePrinterNameValue(nullptr));
}

TEST(PrinterDataTest, RawReadsAndWritesRefuseEmptyArguments) {
    test::DriverContext fixture;
    const DWORD permission = 5;
    EXPECT_TRUE(StorePermissionValue(fixture.Printer(), &permission, sizeof permission));
    const StoredValue stored = ReadStored(fixture.Printer(), u"Permission");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored.bytes.size(), 4u);

    const BYTE data[3] = {1, 2, 3};
    EXPECT_TRUE(WritePrinterDataBinary(fixture.Printer(), data, 3, u"Blob"));
    EXPECT_EQ(ReadStored(fixture.Printer(), u"Blob").type, static_cast<DWORD>(REG_BINARY));
    BYTE read[3] = {};
    EXPECT_TRUE(ReadPrinterDataValue(fixture.Printer(), read, 3, u"Blob"));
    EXPECT_EQ(read[2], 3);
    EXPECT_FALSE(ReadPrinterDataValue(fixture.Printer(), read, 2, u"Blob"));
    EXPECT_FALSE(ReadPrinterDataValue(fixture.Printer(), read, 0, u"Blob"));
    EXPECT_FALSE(ReadPrinterDataValue(fixture.Printer(), nullptr, 3, u"Blob"));
    EXPECT_FALSE(ReadPrinterDataValue(fixture.Printer(), read, 3, nullptr));
    EXPECT_FALSE(WritePrinterDataString(fixture.Printer(), u"x", 0, u"Blob"));
    EXPECT_FALSE(WritePrinterDataTyped(fixture.Printer(), nullptr, 4, REG_DWORD, u"Blob"));
    EXPECT_FALSE(WritePrinterDataBinary(fixture.Printer(), data, 3, nullptr));
}

TEST(PrinterDataTest, LogFileNameReplacesTheDriverFilesExtension) {
    const struct {
        const char16_t* driverFile;
        std::u16string logName;
    } cases[] = {{u"render.dll", u"render.log"}, {u"render", u"log"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.driverFile));
        test::ContextOptions options;
        options.driverFile = c.driverFile;
        test::DriverContext fixture(options);
        EXPECT_TRUE(InstallPrintLogSettings(false, fixture.Context()));
        EXPECT_NE(ReadStored(fixture.Printer(), u"LogFileName").status,
                  static_cast<DWORD>(ERROR_SUCCESS));
        WCHAR folder[64] = {};
        EXPECT_TRUE(ReadMachineRegistryValue(u"Software\\ZORVI\\PrintLog", u"LogFileDirectory",
                                             folder, sizeof folder));
        EXPECT_TRUE(InstallPrintLogSettings(true, fixture.Context()));
        EXPECT_EQ(ReadStored(fixture.Printer(), u"LogFileName").Text(), Stored(c.logName, true));
    }
    test::ContextOptions options;
    options.installPrinter = false;
    test::DriverContext unregistered(options);
    WideCopyN(unregistered.WorkArea().driverName, 261, u"Unknown Driver");
    EXPECT_FALSE(InstallPrintLogSettings(true, unregistered.Context()));
}

}  // namespace
}  // namespace tavl
