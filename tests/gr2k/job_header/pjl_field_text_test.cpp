// The gate of outside text into PJL lines: what it drops and where it cuts.
#include <gtest/gtest.h>

#include <string>

#include "gr2k/job_header/pjl_field_text.h"

namespace tavl::gr::test {
namespace {

TEST(PjlFieldText, DropsWhatBreaksALineAndKeepsTheRest) {
    const struct {
        std::string text;
        size_t fieldBytes;
        std::string clean;
    } cases[] = {
        {"Courier", 32, "Courier"},
        {"a\"b", 32, "ab"},
        {"a\r\n@PJL SET COPIES=99", 64, "a@PJL SET COPIES=99"},
        {std::string("a\0b", 3), 32, "ab"},
        {"\x01\x1B\x1F\x7F", 32, ""},
        {"tab\there", 32, "tabhere"},
        {"C:\\logs\\job.log", 260, "C:\\logs\\job.log"},
        {"\xE9t\xE9 ~ !#$%&'()*+,-./:;<=>?@[]^_`{|}", 64, "\xE9t\xE9 ~ !#$%&'()*+,-./:;<=>?@[]^_`{|}"},
        {"abcdef", 4, "abcd"},
        {"\"\"ab\r\ncdef", 4, "abcd"},  // the bound counts what is kept
        {"abc", 0, ""},
        // Shift-JIS on every machine: a lead byte without its trail is dropped, a character is never cut
        {"ab\x82", 32, "ab"},
        {"\x82\xA0\x82\xA2", 3, "\x82\xA0"},
        {"\xE0\"", 32, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(PjlFieldText(testCase.text, testCase.fieldBytes), testCase.clean);
    }
}

TEST(PjlFieldText, ControlsQuoteAndDeleteBreakALine) {
    for (uint32_t c = 0; c < 0x100; ++c) {
        const bool breaks = c < 0x20 || c == '"' || c == 0x7F;
        EXPECT_EQ(BreaksPjlLine(c), breaks) << c;
        const std::string one(1, static_cast<char>(c));
        if (c < 0x80) {
            EXPECT_EQ(PjlFieldText(one, 1).empty(), breaks) << c;
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
