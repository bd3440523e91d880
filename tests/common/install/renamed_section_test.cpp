// Carrying a printer's section near the settings INI's bound: a step the bound refuses leaves the
// file as it was, every section's lines still in it, and says so. A section kept aside while an
// install rebuilt it is merged back: the rebuilt lists keep their entries and gain the kept ones
// they lack.
#include "common/install/renamed_section.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ini/ini_access.h"
#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kIni[] = u"C:\\_tavl\\TAVL Copier.ini";

// A file room bytes short of the bound: the sections given, then a padding section.
std::string FileNearTheBound(const std::string& sections, size_t room) {
    const std::string head = sections + "[Pad]\r\nx=";
    return head + std::string(kMaxIniFileBytes - room - head.size() - 2, 'x') + "\r\n";
}

TEST(RenamedSectionAtTheBound, AStepThatWouldCrossItIsRefusedAndNothingIsLost) {
    // "Old" holds more than "New", so each carry makes the file grow.
    const std::string sections =
        "[Old]\r\nCount=2\r\nPresetList0=C:\\a.tps\r\nDrvInstMark=1:20260101000000:Old\r\n"
        "[New]\r\nDrvInstMark=1:20250101000000:New\r\n"
        "[Staged]\r\nCount=2\r\nPresetList0=C:\\a.tps\r\nGammaC=4\r\n";
    const struct {
        const char* what;
        size_t room;
        BOOL (*step)();
    } cases[] = {
        {"moved over a section in the way", 0, [] { return MoveSectionOver(kIni, u"Old", u"New"); }},
        // Room for the section in the way to be kept aside, not for the moved one in its place.
        {"moved, the section in the way kept aside first", 60, [] { return MoveSectionOver(kIni, u"Old", u"New"); }},
        {"copied", 0, [] { return CopySectionAs(kIni, u"Old", u"Copy"); }},
        {"carried", 0, [] { return CarrySectionTo(kIni, u"Old", u"New", u"DrvInstMark", u"1:20260101000000:Old"); }},
        {"staged section put back", 0, [] { return RestoreSectionOver(kIni, u"Staged", u"New"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestMachine machine;
        const std::string bytes = FileNearTheBound(sections, c.room);
        ASSERT_TRUE(machine.WriteHostFile(kIni, bytes));
        SetLastError(0);
        EXPECT_EQ(c.step(), FALSE);
        EXPECT_EQ(GetLastError(), kErrorFileTooLarge);
        EXPECT_TRUE(machine.ReadHostFile(kIni) == bytes);
    }
}

TEST(MergedSection, TheRebuiltListsGainTheKeptEntriesTheyLackAndKeptValuesReturn) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(
        kIni,
        "[Kept]\r\nCount=3\r\nPresetList0=C:\\u\\STANDARD.tst\r\nPresetList0Name=Standard\r\n"
        "PresetList1=C:\\u\\Alice.tst\r\nPresetList1Name=Alice\r\nPresetList1Comment=mine\r\n"
        "PresetList2=\r\nPresetList7=C:\\u\\Beyond.tst\r\nGammaC=7\r\nDrvInstTime=20200101000000\r\n"
        "[Rebuilt]\r\nCount=2\r\nPresetList0=C:\\u\\Standard.tst\r\nPresetList0Name=Standard\r\n"
        "PresetList1=C:\\u\\Mono.tst\r\nPresetList1Name=Black and white\r\nGammaC=0\r\nDrvInstTime=20410101000000\r\n"));
    const WCHAR* const rebuildsOwn[] = {u"DrvInstTime", nullptr};
    ASSERT_TRUE(MergeSectionOver(kIni, u"Kept", u"Rebuilt", rebuildsOwn));
    const auto key = [](const char16_t* name) {
        WCHAR value[64] = {};
        GetPrivateProfileStringW(u"Rebuilt", name, u"<absent>", value, 64, kIni);
        return std::u16string(value);
    };
    // The file the rebuilt list names already (whatever its case) is not listed twice; an entry
    // without a file and one past the count are no entries.
    EXPECT_EQ(key(u"Count"), u"3");
    EXPECT_EQ(key(u"PresetList1Name"), u"Black and white");
    EXPECT_EQ(key(u"PresetList2"), u"C:\\u\\Alice.tst");
    EXPECT_EQ(key(u"PresetList2Name"), u"Alice");
    EXPECT_EQ(key(u"PresetList2Comment"), u"mine");
    EXPECT_EQ(key(u"PresetList3"), u"<absent>");
    EXPECT_EQ(key(u"GammaC"), u"7");
    EXPECT_EQ(key(u"DrvInstTime"), u"20410101000000");
}

}  // namespace
}  // namespace tavl
