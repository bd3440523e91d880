// Wide/ANSI conversions, bounded byte copies and line walking.
#include "common/base/text_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Checks the bounded text helpers: conversion between wide and ANSI text, a byte copy with
// padding, and the step from one text line to the next. Buffers are filled with a marker value
// first, so a write past the limit shows up as a lost marker. The conversions depend on the ANSI
// code page of the simulated machine, which is why those tests create one before converting.
TEST(CopyAnsiToWide, CountBoundsTheResultAndAlwaysTerminates) {
    test::TestMachine machine;
    struct Case {
        const char* text;
        int count;
        std::u16string expected;
    } cases[] = {
        {"Copier", 0, u"Copier"},     // 0: the text's length plus one
        {"Copier", -5, u"Copier"},    // negative: the same
        {"Copier", 7, u"Copier"},     // exact fit
        {"Copier", 4, u"Cop"},        // cut, last character 0
        {"Copier", 1, u""},
        {"Caf\xe9", 0, u"Caf\u00e9"}, // code page 1252
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " count " + std::to_string(c.count));
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), u'\xcccc');
        EXPECT_EQ(CopyAnsiToWide(buffer, c.text, c.count), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        // Only a positive count is a limit. With 0 or less the text's own length decides, and
        // there is no fixed last position to look at.
        if (c.count > 0) {
            EXPECT_EQ(buffer[c.count - 1], 0);
            // The element just after the limit must keep its marker; for count 4 that is
            // buffer[4], while buffer[3] holds the terminator.
            EXPECT_EQ(buffer[c.count], u'\xcccc') << "wrote past the count";
        }
    }
}

TEST(CopyWideToAnsi, SizeBoundsTheResultAndZeroFills) {
    test::TestMachine machine;
    struct Case {
        const char16_t* text;
        int size;
        std::string expected;
    } cases[] = {
        {u"Copier", 4, "Cop"},
        {u"Copier", 7, "Copier"},
        {u"Copier", 0, "Copier"},
        {u"Copier", 1, ""},
        {u"Caf\u00e9", 0, "Caf\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + " size " + std::to_string(c.size));
        char buffer[16];
        std::memset(buffer, 0xcc, sizeof(buffer));
        EXPECT_EQ(CopyWideToAnsi(buffer, c.text, c.size), buffer);
        EXPECT_EQ(std::string(buffer), c.expected);
        // A size of 0 means the text's length plus one: the four bytes of the last case give 5, so
        // index 4 is the terminator and index 5 must still hold the marker.
        const int size = c.size > 0 ? c.size : static_cast<int>(c.expected.size()) + 1;
        for (int i = static_cast<int>(c.expected.size()); i < size; ++i) EXPECT_EQ(buffer[i], 0) << i;
        EXPECT_EQ(static_cast<unsigned char>(buffer[size]), 0xcc) << "wrote past the size";
    }
}

TEST(CopyWideToAnsi, NeverSplitsADoubleByteCharacter) {
    test::TestMachine machine;
    // Code page 932 stores these characters in two bytes each, which lets a size limit fall in the
    // middle of one.
    machine::SetAnsiCodePage(932);
    // "a" + two Japanese characters: 1 + 2 + 2 bytes.
    const char16_t* text = u"a\u3042\u3044";
    char buffer[8];
    // One byte of the 5 is kept for the terminator. The letter and the first character take 3
    // bytes, and the half that would fill the fourth is dropped, leaving a length of 3. A size of
    // 6 holds all 5 bytes and the terminator.
    CopyWideToAnsi(buffer, text, 5);  // room for 4 bytes: "a" + one character + one lone byte
    EXPECT_EQ(std::strlen(buffer), 3u);
    CopyWideToAnsi(buffer, text, 6);
    EXPECT_EQ(std::strlen(buffer), 5u);
}

TEST(CopyAnsiN, StopsAtTheTerminatorAndPadsWithZeros) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    CopyAnsiN(buffer, "ab", 6);
    // The explicit length of 7 makes the comparison include the padding zeros and the first byte
    // after the 6 copied ones, which must still be x.
    EXPECT_EQ(std::string(buffer, 7), std::string("ab\0\0\0\0x", 7));
    std::memset(buffer, 'x', sizeof(buffer));
    CopyAnsiN(buffer, "abcdef", 4);  // n bytes or more: unterminated
    // The fifth byte is still x, so no terminator was added; callers must end such a copy
    // themselves before using it as a string.
    EXPECT_EQ(std::string(buffer, 5), "abcdx");
}

TEST(SkipTextLine, MovesPastTheLineFeedOrTheTerminator) {
    const char text[] = "one\r\ntwo\nthree";
    int count = 0;
    const char* next = SkipTextLine(text, &count);
    // The count covers the line end too: three letters, a carriage return and a line feed make 5.
    EXPECT_EQ(next, text + 5);
    EXPECT_EQ(count, 5);
    next = SkipTextLine(next, &count);
    EXPECT_EQ(next, text + 9);
    EXPECT_EQ(count, 4);
    next = SkipTextLine(next, &count);
    // The last line has no line feed, so the terminator is counted with it: 5 + 1 = 6, and 9 + 6 =
    // 15 is the size of the array. The returned pointer must not be read, so a caller has to
    // notice the end of the text before stepping again.
    EXPECT_EQ(next, text + sizeof(text));  // just past the terminator
    EXPECT_EQ(count, 6);
    EXPECT_EQ(SkipTextLine(text, nullptr), text + 5);
}

TEST(BatchInstallDoneKey, IsTheMarkerName) {
    EXPECT_EQ(std::u16string(GetBatchInstallDoneKey()), u"BatchInstallDone");
}

}  // namespace
}  // namespace tavl
