// The machine's locale answers: the user's LCID and GetLocaleInfoW's facts and buffer rules.
#include <gtest/gtest.h>

#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

TEST(Locale, UserLcidComesFromTheMachine) {
    test::TestMachine machine;
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    // The new LCID must reach the language ID and LOCALE_USER_DEFAULT as well, so the last query
    // answers for Japanese. Its length of 3 is "ja" and the terminating null.
    machine::SetUserDefaultLcid(0x0411);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0411u);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
    WCHAR text[8];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, text, 8), 3);
    EXPECT_EQ(std::u16string(text), u"ja");
}

TEST(Locale, FactsOfKnownLocales) {
    test::TestMachine machine;
    struct Case {
        LCID lcid;
        LCTYPE type;
        const char16_t* text;
    };
    const Case cases[] = {
        {0x0409, LOCALE_SISO639LANGNAME, u"en"},
        {0x0409, LOCALE_SISO3166CTRYNAME, u"US"},
        {0x0409, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
        {0x0409, LOCALE_IDEFAULTCODEPAGE, u"437"},
        {0x0411, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
        {0x0804, LOCALE_SISO3166CTRYNAME, u"CN"},
        {0x0404, LOCALE_IDEFAULTANSICODEPAGE, u"950"},
        {0x0419, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},
        {0x0407 | LOCALE_NOUSEROVERRIDE, LOCALE_SISO639LANGNAME, u"de"},
        {0x0C0A, LOCALE_ILANGUAGE, u"0c0a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.lcid << " " << c.type);
        WCHAR text[16];
        int expected = static_cast<int>(std::u16string(c.text).size()) + 1;
        // The table keeps LOCALE_NOUSEROVERRIDE beside the LCID, but the call takes it with the
        // type. The mask leaves 0x0407 as the locale and the flag moves over to the type.
        EXPECT_EQ(GetLocaleInfoW(c.lcid & 0xFFFF, c.type | (c.lcid & LOCALE_NOUSEROVERRIDE), text, 16), expected);
        EXPECT_EQ(std::u16string(text), c.text);
    }
}

TEST(Locale, BufferSizesAndFailures) {
    test::TestMachine machine;
    WCHAR text[8];
    // "1252" has four characters, so with its null it needs 5, the size tried as an exact fit and
    // then one short below.
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 5);  // asks the size
    // The filler makes a write past the fifth element visible in text[5].
    std::fill(std::begin(text), std::end(text), 0xCCCC);
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_IDEFAULTANSICODEPAGE, text, 5), 5);  // exact fit
    EXPECT_EQ(text[5], 0xCCCC);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_IDEFAULTANSICODEPAGE, text, 4), 0);  // one short
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    DWORD number = 0;
    // The number is written as a DWORD into the buffer, whose size still counts in WCHARs: 4 bytes
    // are 2 of them, and 2 is returned.
    EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&number), 2),
              2);
    EXPECT_EQ(number, 932u);

    struct Case {
        LCID lcid;
        LCTYPE type;
        DWORD error;
    };
    // One cause of failure to a row: an unknown locale, an unknown type, and a number asked of a
    // fact that is text.
    const Case cases[] = {
        {0x7777, LOCALE_SISO639LANGNAME, ERROR_INVALID_PARAMETER},
        {0x0409, 0x9999, ERROR_INVALID_PARAMETER},
        {0x0409, LOCALE_SISO639LANGNAME | LOCALE_RETURN_NUMBER, ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.lcid << " " << c.type);
        // Reset for each row, so that an error left by the row before cannot pass for this one's.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetLocaleInfoW(c.lcid, c.type, text, 8), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace
}  // namespace tavl
