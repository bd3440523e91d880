// Code-page conversions: the machine's ANSI code page, 1252, 932 and UTF-8, Windows' buffer-size
// rules, default characters and lead-byte tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Runs conversions in both directions through tables of byte and wide strings and compares the
// results, the filled buffers and the last-error values. Tests of content go through ToWide and
// ToBytes, which ask for the size first and convert second, so the size query and the real
// conversion check each other. Tests of buffer sizes, strict flags and bad arguments call the API
// directly, because there the return value and the untouched part of the buffer matter. The one
// test that changes the ANSI code page creates a TestMachine first; the tables name their code
// pages by number or constant.
constexpr DWORD kErrorNoUnicodeTranslation = 1113;

// Sizes the string by a first call with no buffer, then fills it by a second with the same
// arguments. A failed size query returns 0, which gives an empty string and a matching second
// result, so a failure shows up in the caller's comparison and not here. The length is passed
// explicitly, so no terminator is counted or written.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
    int needed = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    int written = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), wide.data(), needed);
    EXPECT_EQ(written, needed);
    return wide;
}

// The default character and the flag pointer go to both calls, because the default's length
// changes the size: a two-byte default needs one byte more than "?". For UTF-8 both must stay
// null, as InvalidArgumentsFail shows.
std::string ToBytes(UINT codePage, const std::u16string& wide, LPCSTR defaultChar = nullptr, BOOL* usedDefault = nullptr) {
    int needed = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, defaultChar, usedDefault);
    std::string bytes(static_cast<size_t>(needed), '\0');
    int written = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), needed, defaultChar, usedDefault);
    EXPECT_EQ(written, needed);
    return bytes;
}

TEST(CodePage, AnsiCodePageFollowsTheMachine) {
    test::TestMachine machine;
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0x82));
    EXPECT_EQ(ToWide(CP_ACP, "\x82\xA0"), std::u16string(u"\u201A\u00A0"));
    // The same two bytes now change meaning: two characters under 1252, one double-byte character
    // under 932. CP_ACP, CP_THREAD_ACP and the lead-byte test must all follow the switch.
    machine::SetAnsiCodePage(932);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    EXPECT_EQ(ToWide(CP_ACP, "\x82\xA0"), u"\u3042");
    EXPECT_EQ(ToWide(CP_THREAD_ACP, "\x82\xA0"), u"\u3042");
    EXPECT_EQ(ToBytes(CP_ACP, u"\u65E5\u672C"), "\x93\xFA\x96\x7B");
}

TEST(CodePage, CharactersConvertBothWays) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string wide;
    };
    // Every row must survive the round trip, so a character with several codes belongs here only
    // with the code that encoding picks. In 932 a half-width katakana byte maps by a fixed offset:
    // 0xB1 - 0xA1 + 0xFF61 = 0xFF71. In the UTF-8 row three bytes become one unit and four become
    // a surrogate pair, so seven bytes give three units.
    const Case cases[] = {
        {1252, "caf\xE9", u"caf\u00E9"},
        {1252, "\x80\x8A\x9F\xFF", u"\u20AC\u0160\u0178\u00FF"},
        // The five bytes 1252 leaves undefined still map, to the C1 control of the same value.
        {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {932, "\x82\xA0\x88\x9F", u"\u3042\u4E9C"},
        {932, "\xB1\xDF", u"\uFF71\uFF9F"},  // half-width katakana are single bytes
        {932, "\x5C\x7E", u"\\~"},
        {932, "\x87\x40\xFA\x40", u"\u2460\u2170"},  // NEC and IBM extensions
        {932, "\x80\xA0\xFD", u"\u0080\uF8F0\uF8F1"},
        {65001, "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << Utf8FromWide(c.wide));
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.wide);
        EXPECT_EQ(ToBytes(c.codePage, c.wide), c.bytes);
    }
}

TEST(CodePage, DuplicateCodesEncodeToWindowsChoice) {
    // Each character has two or three codes; Windows writes the one listed here.
    struct Case {
        std::u16string wide;
        std::string bytes;
    };
    // Tested in the encoding direction only: the alternative codes decode to the same character,
    // so bytes written with them would not come back unchanged.
    const Case cases[] = {
        {u"\u2252", "\x81\xE0"},  // also 0x8790
        {u"\u2170", "\xFA\x40"},  // also 0xEEEF
        {u"\uFFE2", "\x81\xCA"},  // also 0xEEF9 and 0xFA54
        {u"\u2160", "\x87\x54"},  // also 0xFA4A
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.wide));
        EXPECT_EQ(ToBytes(932, c.wide), c.bytes);
    }
}

TEST(CodePage, MultiByteToWideCharSizes) {
    struct Case {
        const char* name;
        int textBytes;
        int wideChars;
        int expected;
        DWORD error;
        std::u16string written;  // what the buffer holds afterwards (0xCCCC where untouched)
    };
    // One unit of filler, repeated to spell out the part of the five-unit buffer a call must leave
    // alone. The text needs at most four units with its terminator, so the fifth also reveals a
    // write past the end.
    const std::u16string cc(1, char16_t{0xCCCC});
    const Case cases[] = {
        {"size query counts the terminator", -1, 0, 4, 0, cc + cc + cc + cc + cc},
        {"exact fit with terminator", -1, 4, 4, 0, std::u16string(u"ab\u00E9\0", 4) + cc},
        {"one short", -1, 3, 0, ERROR_INSUFFICIENT_BUFFER, u"ab\u00E9" + cc + cc},
        {"explicit length has no terminator", 3, 3, 3, 0, u"ab\u00E9" + cc + cc},
        {"too small", 3, 1, 0, ERROR_INSUFFICIENT_BUFFER, u"a" + cc + cc + cc + cc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WCHAR buffer[5];
        std::fill(std::begin(buffer), std::end(buffer), char16_t{0xCCCC});
        SetLastError(0xdeadbeef);
        // A size of 0 asks for the needed length, so that row passes no buffer and expects the
        // filler intact.
        EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\xE9", c.textBytes, c.wideChars ? buffer : nullptr, c.wideChars), c.expected);
        // The last error is compared on failing rows only; a successful call makes no promise
        // about it.
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(std::u16string(buffer, 5), c.written);
    }
}

TEST(CodePage, WideCharToMultiByteSizesKeepWholeCharacters) {
    struct Case {
        const char* name;
        UINT codePage;
        int wideChars;
        int textBytes;
        int expected;
        std::string written;  // \xCC where untouched
    };
    // In 932 the text takes 1 + 2 bytes, and 4 with the terminator; in UTF-8 it takes 1 + 3. When
    // the next character does not fit whole, nothing of it is written: with two bytes of room, "a"
    // goes in and the single byte left stays 0xCC. The same holds for UTF-8 with three bytes of
    // room, where two are left over.
    const Case cases[] = {
        {"size query counts the terminator", 932, -1, 0, 4, std::string(5, '\xCC')},
        {"exact fit with terminator", 932, -1, 4, 4, std::string("a\x82\xA0\0\xCC", 5)},
        {"one short", 932, -1, 3, 0, "a\x82\xA0\xCC\xCC"},
        {"a double-byte character is not split", 932, 2, 2, 0, "a\xCC\xCC\xCC\xCC"},
        {"UTF-8 sequence is not split", 65001, 2, 3, 0, "a\xCC\xCC\xCC\xCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[5];
        std::memset(buffer, 0xCC, sizeof(buffer));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, u"a\u3042", c.wideChars, c.textBytes ? buffer : nullptr,
                                      c.textBytes, nullptr, nullptr),
                  c.expected);
        // An expected 0 doubles as the mark of a failing row, which works because no row here
        // converts to nothing successfully.
        if (c.expected == 0) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        }
        EXPECT_EQ(std::string(buffer, 5), c.written);
    }
}

TEST(CodePage, UnmappableCharactersBecomeTheDefault) {
    struct Case {
        UINT codePage;
        std::u16string wide;
        const char* defaultChar;
        std::string expected;
        BOOL usedDefault;
    };
    const Case cases[] = {
        {1252, u"a\u3042b", nullptr, "a?b", TRUE},
        {1252, u"a\u3042b", "*", "a*b", TRUE},
        {1252, u"\U0001F600", nullptr, "?", TRUE},  // one default for a surrogate pair
        {1252, u"caf\u00E9", nullptr, "caf\xE9", FALSE},
        {1252, u"\u0080", nullptr, "?", TRUE},  // a C1 control 1252 does not define
        {932, u"\u00E9", nullptr, "?", TRUE},
        {932, u"x\u00E9", "\x81\x45", "x\x81\x45", TRUE},  // a double-byte default
        // No best fit: look-alikes of quotes and separators never become the real ones.
        {1252, u"\uFF02a\uFF02", nullptr, "?a?", TRUE},  // full-width quotation marks, not '"'
        {1252, u"a\u2215b\uFF3Cc", nullptr, "a?b?c", TRUE},  // division slash, full-width backslash
        {1252, u"k\uFF1Dv\uFF1B", nullptr, "k?v?", TRUE},  // full-width '=' and ';'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.wide));
        // Starts as neither TRUE nor FALSE, so the rows expecting FALSE prove that the call stores
        // the flag and does not merely leave it alone.
        BOOL used = 0xdead;
        EXPECT_EQ(ToBytes(c.codePage, c.wide, c.defaultChar, &used), c.expected);
        EXPECT_EQ(used, c.usedDefault);
    }
}

TEST(CodePage, UndefinedInput) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string replaced;
    };
    // The replacement is U+30FB in 932 and U+FFFD in UTF-8. What one replacement swallows differs:
    // 0x82 0x20 loses just the lead byte and keeps the space, while 0x85 0x40 is a well-formed
    // pair without a meaning and becomes one character. In the overlong and surrogate rows each
    // byte gets its own replacement.
    const Case cases[] = {
        {932, "a\x82", u"a\u30FB"},                // lead byte at the end
        {932, "\x82\x20", u"\u30FB "},             // lead byte before a byte that cannot trail
        {932, "\x85\x40z", u"\u30FBz"},            // a pair 932 does not define
        {65001, "\xC3\x28", u"\uFFFD("},           // broken sequence
        {65001, "\xC0\xAF", u"\uFFFD\uFFFD"},      // overlong form
        {65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << Utf8FromWide(c.replaced));
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.replaced);
        // Eight units are more than any row needs, so a result of 0 cannot come from lack of room
        // and must come from the strict flag.
        WCHAR buffer[8];
        SetLastError(0xdeadbeef);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), buffer, 8),
                  0);
        EXPECT_EQ(GetLastError(), kErrorNoUnicodeTranslation);
    }
    // Unpaired surrogates cannot be written in UTF-8.
    EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(1, char16_t{0xD800}) + u"a"), "\xEF\xBF\xBD" "a");
}

TEST(CodePage, InvalidArgumentsFail) {
    WCHAR wide[4];
    char bytes[4];
    BOOL used = FALSE;
    struct Case {
        const char* name;
        int result;
    };
    // The calls run while the table is being built, so the loop checks stored results and cannot
    // check last errors. Each row breaks one rule; in the UTF-8 row it is the non-null flag
    // pointer, since the default character is null.
    const Case cases[] = {
        {"unknown code page", MultiByteToWideChar(CP_OEMCP, 0, "a", 1, wide, 4)},
        {"null text", MultiByteToWideChar(1252, 0, nullptr, 1, wide, 4)},
        {"zero length", MultiByteToWideChar(1252, 0, "a", 0, wide, 4)},
        {"null output with a size", MultiByteToWideChar(1252, 0, "a", 1, nullptr, 4)},
        {"null wide text", WideCharToMultiByte(1252, 0, nullptr, 1, bytes, 4, nullptr, nullptr)},
        {"negative size", WideCharToMultiByte(1252, 0, u"a", 1, bytes, -2, nullptr, nullptr)},
        {"UTF-8 takes no default", WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, nullptr, &used)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, 0);
    }
    // Made as a separate call, directly after resetting the last error, so that the code read next
    // belongs to this conversion.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, LeadBytes) {
    struct Case {
        UINT codePage;
        BYTE byte;
        BOOL lead;
    };
    // The 932 rows sit on both sides of each edge of the lead-byte ranges 0x81-0x9F and 0xE0-0xFC.
    // A UTF-8 byte that starts a longer sequence, such as 0xE3, is still no lead byte in this
    // sense.
    const Case cases[] = {
        {932, 0x81, TRUE},  {932, 0x9F, TRUE},  {932, 0xA0, FALSE}, {932, 0xDF, FALSE},
        {932, 0xE0, TRUE},  {932, 0xFC, TRUE},  {932, 0xFD, FALSE}, {932, 0x41, FALSE},
        {932, 0x80, FALSE}, {1252, 0x81, FALSE}, {CP_UTF8, 0xE3, FALSE},
    };
    for (const Case& c : cases) {
        // The cast makes the byte print as a number; a BYTE would be streamed as a character. The
        // code page comes before std::hex and so stays decimal.
        SCOPED_TRACE(testing::Message() << c.codePage << " 0x" << std::hex << unsigned(c.byte));
        EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead);
    }
}

}  // namespace
}  // namespace tavl
