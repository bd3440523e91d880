// Tests of the paths of a context's files.
#include <gtest/gtest.h>

#include <string>

#include "common/base/load_status.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/context_template.h"
#include "common/system/printer_paths.h"
#include "common/files/settings_folders.h"
#include "common/fixtures/driver_context_fixture.h"

// Paths of a context's files: driver folder, model and installer INIs, settings INI, help file
// and the language and common-bitmap resource DLLs.

namespace tavl {
namespace {

// The tests build a driver context on a test machine, change one input at a time (printer handle,
// model record, image name, language setting or printer data) and compare the resulting path with
// a literal. Most paths are the driver folder plus a file name, so the folder lookup comes first
// and its fallback carries over to the model INI. The settings INI differs: it lies in the machine
// settings folder and is also checked for size. Functions that take a context read the fixture's
// model, while those that take a printer handle work from the template model record.
const std::u16string kFolder = test::kContextDriverFolder;
const std::u16string kFallbackFolder = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\2\\";

// Stores the name as printer data, where GetHelpFilePath looks for it. The size is in bytes and
// includes the terminator: the 12 characters of "TVK7K1gm.HLP" give (12 + 1) * 2 = 26. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void SetHelpFileName(HANDLE printer, const std::u16string& name) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"HelpFileName"), REG_SZ,
                              reinterpret_cast<BYTE*>(const_cast<char16_t*>(name.c_str())),
                              static_cast<DWORD>((name.size() + 1) * 2)),
              static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(PrinterPathsTest, DriverFolderComesFromTheDriverFileOrTheFallback) {
    test::DriverContext fixture;
    EXPECT_EQ(std::u16string(GetDriverDirectory(fixture.Context())), kFolder);
    EXPECT_EQ(std::u16string(GetModelIniPath(fixture.Context())), kFolder + u"TVK7K1.mdl");
    EXPECT_EQ(std::u16string(GetInstallIniPath(fixture.Context())), kFolder + u"TVK7K1IN.ini");
    WCHAR copy[260] = {};
    EXPECT_EQ(std::u16string(CopyDriverDirectory(fixture.Printer(), copy)), kFolder);
    // A null buffer is answered with null instead of being written to.
    EXPECT_EQ(CopyDriverDirectory(fixture.Printer(), nullptr), nullptr);

    // The same context is asked again after losing its printer, so the folder has to be worked out
    // from the current handle and not kept from the calls above.
    fixture.Context()->printer = nullptr;  // no driver information
    EXPECT_EQ(std::u16string(GetDriverDirectory(fixture.Context())), kFallbackFolder);
    EXPECT_EQ(std::u16string(GetModelIniPath(fixture.Context())), kFallbackFolder + u"TVK7K1.mdl");
    EXPECT_EQ(std::u16string(CopyDriverDirectory(nullptr, copy)), kFallbackFolder);

    fixture.Model().modelIniName = u"D:\\models\\TVK7K1.mdl";  // a full path is used as it is
    EXPECT_EQ(std::u16string(GetModelIniPath(fixture.Context())), u"D:\\models\\TVK7K1.mdl");
}

TEST(PrinterPathsTest, CopyModelIniPathUsesTheTemplateRecord) {
    test::DriverContext fixture;
    const ModelRecord* model = GetTemplateModelRecord();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->modelIniName, nullptr);
    WCHAR copy[260] = {};
    const std::u16string name = model->modelIniName;
    // A second character of ':' marks a name that already has a drive and is used unchanged; other
    // names are appended to the driver folder. The template's name is not fixed here, so the
    // expectation covers both forms.
    const std::u16string expected = name.size() > 1 && name[1] == u':' ? name : kFolder + name;
    EXPECT_EQ(std::u16string(CopyModelIniPath(fixture.Printer(), copy)), expected);
}

TEST(PrinterPathsTest, SettingsIniLiesInTheMachineSettingsFolder) {
    test::DriverContext fixture;
    WCHAR folder[260] = {};
    // The folder comes back without a trailing backslash, which is why the expected paths below
    // add one before the file name.
    ASSERT_GT(GetMachineSettingsDirectory(folder, 260, fixture.Context()), 0u);
    EXPECT_EQ(std::u16string(GetSettingsIniPath(fixture.Context())),
              std::u16string(folder) + u"\\TVK7K1.ini");
    fixture.Model().settingsIniName = u"E:\\own.ini";
    EXPECT_EQ(std::u16string(GetSettingsIniPath(fixture.Context())), u"E:\\own.ini");

    WCHAR built[260] = {};
    ASSERT_NE(GetTemplateModelRecord()->settingsIniName, nullptr);
    // The name comes from the template record, so the full path just put into the fixture's model
    // has no effect on this result.
    EXPECT_TRUE(BuildSettingsIniPath(built, 260, 0, fixture.Printer()));
    EXPECT_EQ(std::u16string(built),
              std::u16string(folder) + u"\\" + GetTemplateModelRecord()->settingsIniName);
    // The buffer still holds the path built above, so the zero first character shows that a failed
    // build clears it and leaves no old or shortened path behind.
    EXPECT_FALSE(BuildSettingsIniPath(built, 5, 0, fixture.Printer()));  // does not fit: empty
    EXPECT_EQ(built[0], 0);
}

// Every user may write the shared settings INI: a file grown past the bound is refused (no path,
// ERROR_FILE_TOO_LARGE) and left as it is; one at the bound, some fifty times what 205 printers
// hold, is used. Its last line ends in CR LF, so that a change of a value's digit keeps its size.
TEST(PrinterPathsTest, ASettingsIniLargerThanTheBoundIsRefusedAndKept) {
    test::DriverContext fixture;
    // The path is copied while the file is still acceptable, because the function returns an empty
    // string once the file has grown past the bound and the test still needs to reach the file.
    const std::u16string path = GetSettingsIniPath(fixture.Context());
    ASSERT_FALSE(path.empty());
    const std::string head = "[Printer]\r\nCopies=2\r\n[junk]\r\n";
    for (const size_t size : {kMaxIniFileBytes, kMaxIniFileBytes + 1}) {
        SCOPED_TRACE(size);
        const bool refused = size > kMaxIniFileBytes;
        // The head is 29 bytes and the final CR LF is 2, so size - 31 filler bytes give a file of
        // exactly the wanted size. One byte decides between the two rounds.
        const std::string file = head + std::string(size - head.size() - 2, 'x') + "\r\n";
        ASSERT_TRUE(fixture.Machine().WriteHostFile(path, file));
        // Both error channels are cleared first, so that what is read afterwards was set by this
        // call and not by the round before.
        SetLoadStatus(fixture.Context(), 0);
        SetLastError(0);
        EXPECT_EQ(std::u16string(GetSettingsIniPath(fixture.Context())), refused ? u"" : path);
        EXPECT_EQ(GetLoadStatus(fixture.Context()), refused ? kErrorFileTooLarge : 0u);
        if (refused) {
            EXPECT_EQ(GetLastError(), kErrorFileTooLarge);
        }
        // Nothing reaches a refused file through the empty path: it keeps every byte.
        EXPECT_NE(WriteIniString(u"Printer", u"Copies", u"3", GetSettingsIniPath(fixture.Context())), refused);
        if (refused) {
            // The comparison is made inside EXPECT_TRUE, so a failure does not print two files of
            // the maximum size.
            EXPECT_TRUE(fixture.Machine().ReadHostFile(path) == file);
        }
    }
}

// The language code replaces the last two characters of the stem, so "ABCDEFGH" with index 0
// becomes "ABCDEFjp". The common name ends in "XX" and also has 'C' as its fifth character:
// "TVK7K1xx" becomes "TVK7C1XX". A stem too short for a replacement keeps its name.
TEST(PrinterPathsTest, ResourceDllNamesCarryTheLanguageCode) {
    const struct {
        const char16_t* name;
        uint8_t language;
        std::u16string language_dll;
        std::u16string common_dll;
        bool japanese;
    } cases[] = {
        {u"ABCDEFGH.DLL", 0, u"ABCDEFjp.DLL", u"ABCDCFXX.DLL", true},
        {u"ABCDEFGH.DLL", 4, u"ABCDEFgm.DLL", u"ABCDCFXX.DLL", false},
        {u"TVK7K1xx.DLL", 19, u"TVK7K1us.DLL", u"TVK7C1XX.DLL", false},  // unknown index: "us"
        {u"AB.DLL", 1, u"us.DLL", u"AB.DLL", false},  // too short for the common name
        {u"A.DLL", 0, u"A.DLL", u"A.DLL", false},     // too short for either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        test::DriverContext fixture;
        fixture.SetImageResourceName(c.name);
        fixture.SetSetting(test::DriverContext::kLanguageSetting, c.language);
        EXPECT_EQ(std::u16string(GetLanguageResourceDllPath(fixture.Context())),
                  kFolder + c.language_dll);
        EXPECT_EQ(std::u16string(GetCommonResourceDllPath(fixture.Context())),
                  kFolder + c.common_dll);
        // Language 0 alone is not enough: "A.DLL" also runs with index 0, but no code fits into
        // its name, and the answer is no.
        EXPECT_EQ(IsJapaneseResourceDll(fixture.Context()), c.japanese);
    }
}

TEST(PrinterPathsTest, WithoutAnImageNameTheResourcePathsAreTheFolderAlone) {
    test::DriverContext fixture;
    fixture.SetImageResourceName(u"");
    EXPECT_EQ(std::u16string(GetLanguageResourceDllPath(fixture.Context())), kFolder);
    EXPECT_EQ(std::u16string(GetCommonResourceDllPath(fixture.Context())), kFolder);
    // A missing image record has to behave like an empty name. No help file name is stored here
    // either, and the help path also shrinks to the folder.
    fixture.Context()->modelImage = nullptr;
    EXPECT_EQ(std::u16string(GetLanguageResourceDllPath(fixture.Context())), kFolder);
    EXPECT_EQ(std::u16string(GetHelpFilePath(fixture.Context())), kFolder);
}

// A stored name is accepted only as a plain file name that fits behind the folder. Separators, a
// drive, ".." or 244 characters all lead to the default name, whose lower-case extension tells it
// apart from the accepted "TVK7K1gm.HLP".
TEST(PrinterPathsTest, HelpFileIsAPlainNameInTheDriverFolder) {
    const struct {
        const char* name;
        std::u16string value;  // empty: no value
        std::u16string expected;
    } cases[] = {
        {"plain name", u"TVK7K1gm.HLP", kFolder + u"TVK7K1gm.HLP"},
        {"absent", u"", kFolder + u"TVK7K1us.hlp"},
        {"parent folder", u"..\\..\\evil.hlp", kFolder + u"TVK7K1us.hlp"},
        {"full path", u"C:\\evil.hlp", kFolder + u"TVK7K1us.hlp"},
        {"dots", u"..", kFolder + u"TVK7K1us.hlp"},
        {"longer than the room left", std::u16string(240, u'a') + u".hlp", kFolder + u"TVK7K1us.hlp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DriverContext fixture;
        // For an empty value nothing is stored, so that row tests missing printer data and not an
        // empty string.
        if (!c.value.empty()) SetHelpFileName(fixture.Printer(), c.value);
        EXPECT_EQ(std::u16string(GetHelpFilePath(fixture.Context())), c.expected);
    }
}

}  // namespace
}  // namespace tavl
