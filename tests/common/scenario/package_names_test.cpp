// Stamps and file names of scenario packages.
#include <gtest/gtest.h>

#include <string>

#include "common/scenario/package_names.h"

namespace tavl {
namespace {

// Checks the arithmetic of package stamps, which are six base-36 digits and a terminating zero,
// and the file names built from them. Stamp turns literal text into a PackageStamp and Text turns
// one back, so that the tests compare readable strings.
PackageStamp Stamp(const char16_t* text) {
    PackageStamp stamp{};
    // The text must have at least six characters; the element after them stays zero from the
    // initialisation, and Text relies on it to find the end.
    std::char_traits<char16_t>::copy(stamp.data(), text, 6);
    return stamp;
}

std::u16string Text(const PackageStamp& stamp) { return stamp.data(); }

TEST(PackageNamesTest, StampCountsSecondsOfTwelve31DayMonthsSince1970) {
    SYSTEMTIME epoch{1970, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(Text(MakePackageStamp(epoch)), u"000000");
    SYSTEMTIME later{1970, 1, 0, 1, 0, 1, 1, 0};  // 61 seconds
    // 61 is 1 * 36 + 25, and the digit for 25 is P.
    EXPECT_EQ(Text(MakePackageStamp(later)), u"00001P");
    SYSTEMTIME export_time{2007, 3, 0, 5, 14, 30, 0, 0};
    EXPECT_EQ(MakePackageStamp(export_time)[6], 0);
}

TEST(PackageNamesTest, StepsCarryAndBorrow) {
    struct Case {
        const char16_t* from;
        int step;
        const char16_t* to;
    };
    // In 00009Z + 1 the Z turns to 0 and carries, which makes the 9 an A; the highest and lowest
    // stamps wrap around.
    const Case cases[] = {
        {u"00000Z", 1, u"000010"}, {u"00009Z", 1, u"0000A0"}, {u"000009", 1, u"00000A"},
        {u"ZZZZZZ", 1, u"000000"}, {u"000010", -1, u"00000Z"}, {u"0000A0", -1, u"00009Z"},
        {u"000000", -1, u"ZZZZZZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(StepPackageStamp(Stamp(c.from), c.step)), c.to);
}

TEST(PackageNamesTest, IndexCharactersStayWithinTheirRange) {
    EXPECT_EQ(PackageIndexCharacter(0), u'0');
    EXPECT_EQ(PackageIndexCharacter(9), u'9');
    EXPECT_EQ(PackageIndexCharacter(10), u'A');
    EXPECT_EQ(PackageIndexCharacter(35), u'Z');
    EXPECT_EQ(PackageIndexCharacter(36), 0);
    EXPECT_EQ(PackageIndexCharacter(-1), 0);
    EXPECT_EQ(MakePackageFileName(Stamp(u"00A1B2"), 1, u"tsb"), u"T00A1B21.tsb");
    EXPECT_EQ(MakePackageFileName(Stamp(u"00A1B2"), 11, u"tsd"), u"T00A1B2B.tsd");
    // Index 36 has no single character, so the whole name comes back empty.
    EXPECT_EQ(MakePackageFileName(Stamp(u"00A1B2"), 36, u"tsd"), u"");
}

}  // namespace
}  // namespace tavl
