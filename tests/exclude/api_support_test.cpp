// The shared routines of the application API's items: name and path checks, the file probe, the
// fixed lookup tables, the selectable values and the value-rule message test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/fixtures/rules/rules_fixture.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/message_lookup.h"
#include "common/settings/setting_ids.h"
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
        {"..", true, true},            // a name may name the folder above
        {"C:\\data\\..\\..\\x.tst", false, true},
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
    // ".." components are resolved first: a folder is made inside the root only, however the path
    // climbs.
    EXPECT_EQ(ProbeCreatableFile("C:\\settings\\..\\sub\\x.tst", nullptr, root.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(u"C:\\sub")));
    EXPECT_EQ(ProbeCreatableFile("C:\\settings\\sub\\..\\other\\x.tst", full, root.c_str()), 1);
    EXPECT_STREQ(full, "C:\\settings\\other\\x.tst");
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(u"C:\\settings\\other")));
    EXPECT_EQ(ProbeCreatableFile(nullptr, nullptr, root.c_str()), 0);

    char copied[260];
    std::memset(copied, 'X', sizeof copied);
    EXPECT_EQ(CopyProbePath(std::string(400, 'p').c_str(), copied), 1);
    EXPECT_EQ(std::strlen(copied), 259u) << "the 9x stand-in stays within its 260 bytes";
    EXPECT_EQ(CopyProbePath(nullptr, copied), 0);
}

// A ".bmp" file of a 2x2 24-bit picture: file header, 40-byte information header, two rows of
// 8 bytes (6 of pixels, 2 of padding). pixelOffset and width let a test make it hostile.
std::string BitmapFile(uint32_t pixelOffset = 54, int32_t width = 2) {
    std::string bytes;
    const auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    bytes += "BM";
    put(54 + 16, 4);
    put(0, 4);
    put(pixelOffset, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);   // BI_RGB
    put(16, 4);  // image size
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    bytes += std::string(16, '\x7f');
    return bytes;
}

// Kind 2 answers through the bitmap reader on the whole (bounded) file; kind 3 by the extension of
// an existing file; both want an absolute path.
TEST(ApiSupport, ProbeFileByKind) {
    TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\stamp.bmp", BitmapFile()));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\past_end.bmp", BitmapFile(60)));     // pixels run past the file
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\wide.bmp", BitmapFile(54, 1 << 20)));  // width over the limit
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\short.bmp", BitmapFile().substr(0, 20)));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\empty.bmp", ""));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\text.bmp", std::string(200, 'B')));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pictures\\form.TPO", "overlay"));
    std::filesystem::create_directories(machine.HostPath(u"C:\\pictures\\folder.tpo"));
    const struct {
        int kind;
        const char* name;
        bool passes;
    } cases[] = {
        {2, "C:\\pictures\\stamp.bmp", true},
        {2, "C:\\pictures\\past_end.bmp", false},
        {2, "C:\\pictures\\wide.bmp", false},
        {2, "C:\\pictures\\short.bmp", false},
        {2, "C:\\pictures\\empty.bmp", false},
        {2, "C:\\pictures\\text.bmp", false},
        {2, "C:\\pictures\\missing.bmp", false},
        {2, "pictures\\stamp.bmp", false},  // relative
        {2, "C:\\pictures", false},         // a folder
        {2, nullptr, false},
        {3, "C:\\pictures\\form.TPO", true},
        {3, "C:\\pictures\\stamp.bmp", false},
        {3, "C:\\pictures\\folder.tpo", false},
        {3, "C:\\pictures\\missing.tpo", false},
        {1, "C:\\pictures\\stamp.bmp", false},
        {4, "C:\\pictures\\form.TPO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << (c.name ? c.name : "null"));
        EXPECT_EQ(ProbeFileByKind(nullptr, c.kind, c.name), c.passes);
    }
}

// The machine's TrueType families by name without case (the sample's default "Arial" among them);
// not their vertical form, nor a name the machine draws in another face.
TEST(ApiSupport, IsFontInstalled) {
    const struct {
        const char* face;
        bool installed;
    } cases[] = {
        {"Arial", true},        {"arial", true},      {"Times New Roman", true}, {"Courier New", true},
        {"MS PGothic", true},   {"@MS PGothic", false}, {"Ari", false},          {"MS Shell Dlg", false},
        {"", false},            {nullptr, false},     {"Arial Bold", false},     {"Liberation Sans", false},
        {"IPAGothic", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face ? c.face : "null");
        EXPECT_EQ(IsFontInstalled(nullptr, c.face), c.installed);
    }
    EXPECT_FALSE(IsFontInstalled(nullptr, std::string(100, 'L').c_str())) << "a name longer than a face name";
}

// The sample model raises its copies message above 99 copies without sorting.
TEST(ApiSupport, ValueRuleMessageOfATrialValue) {
    RulesContext rules;
    ASSERT_TRUE(rules.CompileSample());
    PrinterContext* context = rules.Context();
    context->messages = GetContextTemplate().messages;  // as an opened context holds them
    const MessageRecord* copiesMessage = FindMessageByName(nullptr, "TPD_CopiesIllegalMessage");
    const MessageRecord* duplexMessage = FindMessageByName(nullptr, "TPD_DuplexOnMessage");
    ASSERT_NE(copiesMessage, nullptr);
    ASSERT_NE(duplexMessage, nullptr);
    constexpr uint16_t kCopies = 12;
    SetItemValue(context, kSettingFuncSelectSort, 0);
    const struct {
        const char* name;
        LONG_PTR current, trial;
        int mode;
        uint16_t key;
        bool expected;
    } cases[] = {
        {"the trial value raises it", 5, 100, 1, copiesMessage->stringId, true},
        {"the trial value does not", 100, 99, 1, copiesMessage->stringId, false},
        {"another message's key", 5, 100, 1, duplexMessage->stringId, false},
        {"without trial the current value counts", 100, 5, 0, copiesMessage->stringId, true},
        {"without trial, current value below", 5, 100, 0, copiesMessage->stringId, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetItemValue(context, kCopies, c.current);
        EXPECT_EQ(IsValueRuleMessage(context, kCopies, c.key, c.trial, c.mode), c.expected);
        EXPECT_EQ(GetItemValue(context, kCopies), c.current) << "the previous value is back";
    }
    SetItemValue(context, kSettingFuncSelectSort, 1);
    EXPECT_FALSE(IsValueRuleMessage(context, kCopies, copiesMessage->stringId, 100, 1)) << "sorting: no message";
    EXPECT_FALSE(IsValueRuleMessage(context, 0xFFF0, copiesMessage->stringId, 100, 1)) << "no model item";
}

TEST(ApiSupport, SelectableValuesOfAListSetting) {
    RulesContext rules;
    ASSERT_TRUE(rules.CompileSample());
    PrinterContext* context = rules.Context();
    constexpr uint16_t kMediaType = 54;
    std::vector<uint32_t> listed;
    ASSERT_TRUE(GetModelOptionValues(context, kMediaType, listed));
    const int count = GetSelectableValues(context, nullptr, kMediaType);
    ASSERT_EQ(count, static_cast<int>(listed.size()));
    std::vector<uint32_t> values(static_cast<size_t>(count) + 1, 0xFFFFFFFF);
    EXPECT_EQ(GetSelectableValues(context, values.data(), kMediaType), count);
    EXPECT_EQ(values.back(), 0xFFFFFFFFu);
    values.pop_back();
    EXPECT_EQ(values, listed);
    EXPECT_EQ(GetSelectableValues(context, nullptr, 12), -1) << "a numeric item";
    EXPECT_EQ(GetSelectableValues(context, nullptr, 0xFFF0), -1) << "no item";
}

}  // namespace
}  // namespace tavl::test
