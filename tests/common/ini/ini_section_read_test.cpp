// Reading whole INI sections: every size around the first buffer's and far beyond it comes back
// whole, never cut.
#include "common/ini/ini_section_read.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kSectionsIni[] = u"C:\\_tavl\\sections.ini";

// A section whose multi-string (one NUL per line and the final one) has exactly length
// characters: lines of 100 characters, then a last line "Last=..." that fills it up.
std::u16string SectionOfLength(size_t length) {
    std::u16string block;
    for (int n = 0; length - block.size() > 250; ++n) {
        std::u16string line = u"Key";
        for (char digit : std::to_string(100000 + n)) line += static_cast<char16_t>(digit);
        line += u'=';
        line.append(100 - line.size(), u'v');
        block += line + u'\0';
    }
    const size_t last = length - block.size() - 2;
    block += u"Last=" + std::u16string(last - 5, u'w') + u'\0' + u'\0';
    return block;
}

TEST(ReadWholeIniSection, EverySizeComesBackWhole) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kSectionsIni, ""));
    for (size_t length : {size_t{20}, size_t{30716}, size_t{30717}, size_t{30718}, size_t{30719}, size_t{30720},
                          size_t{30721}, size_t{33000}, size_t{61438}, size_t{61439}, size_t{61440}, size_t{200000}}) {
        SCOPED_TRACE(length);
        const std::u16string block = SectionOfLength(length);
        ASSERT_EQ(block.size(), length);
        ASSERT_TRUE(WritePrivateProfileSectionW(u"Printer", block.c_str(), kSectionsIni));
        MemoryBlock<WCHAR[]> lines;
        ASSERT_TRUE(ReadWholeIniSection(kSectionsIni, u"Printer", &lines));
        ASSERT_TRUE(lines);
        EXPECT_EQ(std::u16string(lines.get(), length), block);
    }
}

TEST(ReadWholeIniSection, MissingOrEmptySectionsReadAsNothing) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kSectionsIni, "[Empty]\r\n[Full]\r\nKey=1\r\n"));
    MemoryBlock<WCHAR[]> lines;
    EXPECT_TRUE(ReadWholeIniSection(kSectionsIni, u"Empty", &lines));
    EXPECT_FALSE(lines);
    EXPECT_TRUE(ReadWholeIniSection(kSectionsIni, u"Missing", &lines));
    EXPECT_FALSE(lines);
    EXPECT_TRUE(ReadWholeIniSection(u"C:\\_tavl\\none.ini", u"Full", &lines));
    EXPECT_FALSE(lines);
    EXPECT_TRUE(ReadWholeIniSection(kSectionsIni, u"Full", &lines));
    ASSERT_TRUE(lines);
    EXPECT_EQ(std::u16string(lines.get(), 7), std::u16string(u"Key=1\0\0", 7));
}

}  // namespace
}  // namespace tavl
