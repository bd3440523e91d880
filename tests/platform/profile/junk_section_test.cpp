// A hostile INI file with a huge junk section (as a user may leave in a shared settings folder):
// a section is read with at most 256 KiB of lines, so the junk costs each later call and rewrite
// no more than that, and the sections after it read as before.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kIni[] = u"C:\\_tavl\\shared.ini";

TEST(JunkSection, IsReadAndRewrittenOnlyUpToItsBound) {
    test::TestMachine machine;
    std::string text = "[junk]\r\n";
    for (int i = 0; text.size() < (8u << 20); ++i) {
        text += "junk" + std::to_string(i) + "=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n";
    }
    text += "[Printer]\r\nCopies=2\r\n";
    ASSERT_TRUE(machine.WriteHostFile(kIni, text));
    WCHAR value[64] = {};
    GetPrivateProfileStringW(u"junk", u"junk0", u"", value, 64, kIni);
    EXPECT_EQ(std::u16string(value), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    GetPrivateProfileStringW(u"junk", u"junk200000", u"none", value, 64, kIni);
    EXPECT_EQ(std::u16string(value), u"none");
    GetPrivateProfileStringW(u"Printer", u"Copies", u"", value, 64, kIni);
    EXPECT_EQ(std::u16string(value), u"2");
    // One write leaves the junk section at its bound; the other sections keep their lines.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Printer", u"Copies", u"3", kIni));
    const std::string written = machine.ReadHostFile(kIni);
    EXPECT_LT(written.size(), 300u * 1024);
    EXPECT_NE(written.find("[Printer]\r\nCopies=3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavl
