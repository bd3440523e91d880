// Path macros of install lists: each reading's folders, the refusals that keep a result inside
// its folder and within 260 characters, and the driver-folder companions.
#include <gtest/gtest.h>

#include <string>

#include "common/context/printer_context.h"
#include "common/files/settings_folders.h"
#include "common/preset_install/path_macros.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"

namespace tavl::test {
namespace {

// Expands install-list paths with ExpandPathMacros under the driver and the system reading, and
// compares the text with literal Windows folders or with the directories the context reports.
// Expand leaves the call's return value in lastResult_, so a check of that field concerns the
// latest Expand only. The later tests turn to the helpers built around such paths: the extension
// rule for install files, and the .tsq, .tsd and bundle names derived from a given file name.
class PathMacrosTest : public SettingsFilesTest {
protected:
    // The expansion works in place, so the path is first copied into a kPathChars buffer. The
    // result is read up to its first null, which is why a refusal shows up as an empty string.
    std::u16string Expand(const std::u16string& path, int mode) {
        WCHAR buffer[kPathChars] = {};
        WideCopyN(buffer, kPathChars, path.c_str());
        lastResult_ = ExpandPathMacros(buffer, kPathChars, mode, context_);
        return buffer;
    }
    // The expected text for %sysdir% in the driver reading. The directory comes without a closing
    // backslash, so one is added before a file name can follow.
    std::u16string Machine() {
        WCHAR folder[kPathChars] = {};
        GetMachineSettingsDirectory(folder, kPathChars, context_);
        return std::u16string(folder) + u"\\";
    }
    BOOL lastResult_ = FALSE;
};

TEST_F(PathMacrosTest, EachReadingNamesItsFolder) {
    const std::u16string driver = GetDriverDirectory(context_);
    const std::u16string windows = u"C:\\WINDOWS\\";
    const std::u16string system = u"C:\\WINDOWS\\system32\\";
    struct Case {
        std::u16string path;
        std::u16string driverReading;
        std::u16string systemReading;
    };
    const Case cases[] = {
        {u"%WinDir%\\a.tsd", driver + u"a.tsd", windows + u"a.tsd"},
        {u"%sysdir%a.tsd", Machine() + u"a.tsd", system + u"a.tsd"},
        {u".\\a.tsd", driver + u"a.tsd", system + u"a.tsd"},
        {u"a.tsd", driver + u"a.tsd", system + u"a.tsd"},
        {u"..\\a.tsd", windows + u"a.tsd", windows + u"a.tsd"},
        {u"D:\\x\\a.tsd", u"D:\\x\\a.tsd", u"D:\\x\\a.tsd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.path, kExpandForDriver), c.driverReading) << Utf8FromWide(c.path);
        EXPECT_EQ(Expand(c.path, kExpandForSystem), c.systemReading) << Utf8FromWide(c.path);
    }
}

TEST_F(PathMacrosTest, BeforeWindows2000TheDriverReadingIsTheSystemReading) {
    machine::OsVersion nt4;
    nt4.major = 4;
    nt4.minor = 0;
    machine::SetOsVersion(nt4);
    // The Windows version is among the cached answers, so the new version counts only once they
    // are dropped. The second call keeps the answers for version 4.0 from outliving this test.
    ForgetCachedSystemAnswers();
    EXPECT_EQ(Expand(u".\\a.tsd", kExpandForDriver), u"C:\\WINDOWS\\system32\\a.tsd");
    ForgetCachedSystemAnswers();
}

TEST_F(PathMacrosTest, ResultsStayInTheirFolderAndWithin260Characters) {
    // "sub\..\.." goes down one level and up two, which ends above the folder. For the lengths,
    // the %windir% path has 9 + 215 + 4 = 228 characters before expansion, and the last one has
    // 256 + 4 = 260 before any folder is put in front.
    const std::u16string refused[] = {
        u"%windir%\\..\\..\\boot.ini", u"%sysdir%sub\\..\\..\\x.tsd", u"..\\..\\x\\..\\..\\y.tsd",
        u".\\C:\\x.tsd", u"%windir%\\\\server\\share\\x.tsd", u"sub/../../x.tsd",
        // the input fits, the driver folder and the rest do not
        u"%windir%\\" + std::u16string(215, u'a') + u".tsd", std::u16string(256, u'b') + u".tsd",
    };
    for (const std::u16string& path : refused) {
        EXPECT_EQ(Expand(path, kExpandForDriver), u"") << Utf8FromWide(path);
        EXPECT_FALSE(lastResult_);
    }
    // A subfolder is accepted, so the refusals above concern leaving the folder and not
    // backslashes as such.
    EXPECT_EQ(Expand(u"sub\\x.tsd", kExpandForDriver), std::u16string(GetDriverDirectory(context_)) + u"sub\\x.tsd");
}

TEST_F(PathMacrosTest, InstallPathsNeedAShortExtensionAndCompanionsLiveInTheDriverFolder) {
    // Four characters follow the dot here, one more than in .tsd.
    WCHAR path[kPathChars] = u"a.tsdx";
    EXPECT_FALSE(ExpandInstallFilePath(path, kPathChars, context_));
    WCHAR quality[kPathChars] = {};
    ASSERT_TRUE(MakeDriverQualityFilePath(quality, u"C:\\_tavl\\Q1.tsr", context_));
    EXPECT_EQ(std::u16string(quality), std::u16string(GetDriverDirectory(context_)) + u"Q1.tsq");
    WCHAR preset[kPathChars] = {};
    EXPECT_EQ(std::u16string(MakePresetFilePath(u"C:\\_tavl\\P1.tsr", preset, kPathChars)), u"C:\\_tavl\\P1.tsd");
    WCHAR relative[kPathChars] = u"bundle.tsb";
    EXPECT_EQ(std::u16string(ResolveDriverDirPath(relative, 0, context_)),
              std::u16string(GetDriverDirectory(context_)) + u"bundle.tsb");
}

}  // namespace
}  // namespace tavl::test
