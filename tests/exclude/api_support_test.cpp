// The shared routines of the application API's items: name and path checks, the file probe and
// the fixed lookup tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "exclude/api_support.h"
#include "support/test_machine.h"

namespace tavl::test {
namespace {

using namespace tavl::exc;

TEST(ApiSupport, NameTexts) {
    const struct {
        const char* text;
        bool fileName;
        bool path;
    } cases[] = {
        {"my file.tst", true, true},
        {"", true, true},
        {"a\\b.tpo", false, true},
        {"C:\\folder\\b.tpo", false, true},
        {"a*b", false, false},
        {"a|b", false, false},
        {"a\"b", false, false},
        {"a\tb", false, false},        // control byte
        {"a\x7f" "b", false, false},  // DEL
        {"..", false, false},
        {"C:\\data\\..\\..\\x.tst", false, false},
        {"a..b", true, true},          // dots inside a name are fine
        {"C:x", false, true},          // the drive is skipped in paths only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidFileName(c.text), c.fileName);
        EXPECT_EQ(IsValidPathText(c.text), c.path);
    }
    EXPECT_FALSE(IsValidNameText(nullptr, true));
    EXPECT_FALSE(IsValidPathText(nullptr));
    EXPECT_TRUE(IsValidNameText(std::string(kMostNameTextBytes, 'a').c_str(), false));
    EXPECT_FALSE(IsValidNameText(std::string(kMostNameTextBytes + 1, 'a').c_str(), false)) << "bounded";
}

TEST(ApiSupport, OverlayPathsAndExtensions) {
    EXPECT_TRUE(IsValidOverlayPath("C:\\forms\\letter.TPO"));
    EXPECT_TRUE(IsValidOverlayPath("\\\\server\\share\\letter.tpo"));
    EXPECT_FALSE(IsValidOverlayPath("letter.tpo")) << "no folder";
    EXPECT_FALSE(IsValidOverlayPath("C:\\forms\\letter")) << "no extension";
    EXPECT_FALSE(IsValidOverlayPath("C:\\forms\\letter.bmp"));
    size_t length = 0;
    EXPECT_STREQ(FindExtensionA("C:\\a.b\\name.ini", &length), "ini");
    EXPECT_EQ(length, 3u);
    EXPECT_STREQ(FindExtensionA("name.ini", &length), "name.ini") << "without a backslash the text itself";
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(FindFileNamePartA("C:\\a\\b.c"), "b.c");
    EXPECT_STREQ(FindFileNamePartA("b.c"), "b.c");
    EXPECT_TRUE(FindCharDbcs("a\\b", '\\'));
    EXPECT_FALSE(FindCharDbcs("ab", '\\'));
    EXPECT_TRUE(IsFileProbeKind(1) && IsFileProbeKind(3));
    EXPECT_FALSE(IsFileProbeKind(0) || IsFileProbeKind(4));
}

TEST(ApiSupport, Tables) {
    const StatusSwitchRow* row = nullptr;
    EXPECT_EQ(FindStatusSwitch(12, &row), 65);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->flags, 3u);
    EXPECT_EQ(FindStatusSwitch(58), 386);
    EXPECT_EQ(FindStatusSwitch(16, &row), 0);
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(MapPerObjectSetting(137, 1), 884);
    EXPECT_EQ(MapPerObjectSetting(143, 2), 903);
    EXPECT_EQ(MapPerObjectSetting(137, 3), 137);
    EXPECT_EQ(MapPerObjectSetting(12, 0), 12);
    ASSERT_NE(FindApiColor(5), nullptr);
    EXPECT_EQ(FindApiColor(5)->red, 255);
    EXPECT_EQ(FindApiColor(5)->green, 0);
    EXPECT_EQ(FindApiColor(0x105), FindApiColor(5)) << "compared as a byte";
    EXPECT_EQ(FindApiColor(7), nullptr);
}

// The probe creates a new file only where none is, deletes only what it created, and makes a
// missing last folder only inside the settings root.
TEST(ApiSupport, ProbeCreatableFile) {
    TestMachine machine;
    const std::u16string root = u"C:\\settings";
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\settings\\keep.tst", "keep"));
    char full[260] = {};
    EXPECT_EQ(ProbeCreatableFile("C:\\settings\\keep.tst", full, root.c_str()), 1);
    EXPECT_EQ(machine.ReadHostFile(u"C:\\settings\\keep.tst"), "keep") << "an existing file stays";
    EXPECT_STREQ(full, "C:\\settings\\keep.tst");

    EXPECT_EQ(ProbeCreatableFile("C:\\settings\\new.tst", nullptr, root.c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(u"C:\\settings\\new.tst")));

    EXPECT_EQ(ProbeCreatableFile("C:\\settings\\sub\\new.tst", full, root.c_str()), 1);
    EXPECT_STREQ(full, "C:\\settings\\sub\\new.tst");
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(u"C:\\settings\\sub"))) << "the folder is removed";

    EXPECT_EQ(ProbeCreatableFile("C:\\elsewhere\\new.tst", nullptr, root.c_str()), 0) << "no folder outside the root";
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(u"C:\\elsewhere")));
    EXPECT_EQ(ProbeCreatableFile("C:\\settings\\..\\x.tst", nullptr, root.c_str()), 0);
    EXPECT_EQ(ProbeCreatableFile(nullptr, nullptr, root.c_str()), 0);

    char copied[260];
    std::memset(copied, 'X', sizeof copied);
    EXPECT_EQ(CopyProbePath(std::string(400, 'p').c_str(), copied), 1);
    EXPECT_EQ(std::strlen(copied), 259u) << "the 9x stand-in stays within its 260 bytes";
    EXPECT_EQ(CopyProbePath(nullptr, copied), 0);
}

}  // namespace
}  // namespace tavl::test
