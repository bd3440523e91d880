// Carrying a printer's section near the settings INI's bound: a step the bound refuses leaves the
// file as it was, every section's lines still in it, and says so.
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

}  // namespace
}  // namespace tavl
