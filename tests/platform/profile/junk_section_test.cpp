// A hostile INI file with a huge junk section (as a user may leave in a shared settings folder):
// the sections after it read as before, nothing of the file is lost, and a write of a key after
// the junk rewrites only the file's tail, so the junk does not make each write cost its size.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kIni[] = u"C:\\_tavl\\shared.ini";

TEST(JunkSection, IsKeptWholeAndWritesAfterItRewriteOnlyTheTail) {
    test::TestMachine machine;
    std::string text = "[junk]\r\n";
    int junkLines = 0;
    for (; text.size() < (8u << 20); ++junkLines) {
        text += "junk" + std::to_string(junkLines) + "=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n";
    }
    text += "[Printer]\r\nCopies=2\r\n";
    ASSERT_TRUE(machine.WriteHostFile(kIni, text));
    WCHAR value[64] = {};
    GetPrivateProfileStringW(u"junk", u"junk0", u"", value, 64, kIni);
    EXPECT_EQ(std::u16string(value), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    const std::string lastJunkName = "junk" + std::to_string(junkLines - 1);
    const std::u16string lastJunk(lastJunkName.begin(), lastJunkName.end());
    GetPrivateProfileStringW(u"junk", lastJunk.c_str(), u"none", value, 64, kIni);
    EXPECT_EQ(std::u16string(value), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    GetPrivateProfileStringW(u"Printer", u"Copies", u"", value, 64, kIni);
    EXPECT_EQ(std::u16string(value), u"2");

    // Writes after the junk change the file in place: the file keeps its identity (no new version
    // swapped in) and every junk line.
    struct stat before {};
    ASSERT_EQ(stat(machine.HostPath(kIni).c_str(), &before), 0);
    for (int i = 0; i < 50; ++i) {
        const std::u16string copies = i % 2 ? u"3" : u"4";
        ASSERT_TRUE(WritePrivateProfileStringW(u"Printer", u"Copies", copies.c_str(), kIni));
    }
    struct stat after {};
    ASSERT_EQ(stat(machine.HostPath(kIni).c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    const std::string written = machine.ReadHostFile(kIni);
    EXPECT_EQ(written.size(), text.size());
    EXPECT_NE(written.find("[Printer]\r\nCopies=3\r\n"), std::string::npos);
    EXPECT_EQ(written.compare(0, text.size() - 20, text, 0, text.size() - 20), 0);
}

}  // namespace
}  // namespace tavl
