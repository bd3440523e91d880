// The device's text: wide text in the ANSI code page, and the localized texts of escape 122.
#include <gtest/gtest.h>

#include <string>

#include "gr2k/job_header/device_text.h"
#include "gr2k/job_header/localized_strings.h"

namespace tavl::gr::test {
namespace {

TEST(DeviceText, AsciiPassesAndNoTerminatorIsWritten) {
    char out[8];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(UnicodeToMultiByte(out, u"Ab1", 6, 128), 3);
    EXPECT_EQ(std::string(out, 4), "Ab1#");
    EXPECT_EQ(AnsiText(u"Letter Gothic", 6), "Letter");
    EXPECT_EQ(AnsiText(nullptr, 6), "");
}

// Rows are copied up to the renderer table's end row; a received text is cut to 260 characters.
TEST(LocalizedStrings, RowsAreCopiedUpToTheEndRow) {
    LocalizedStringRow renderer[] = {{731, 27392, {}}, {733, 27393, {}}, {0, 0, {}}};
    LocalizedStringRow received[3] = {};
    received[0].text[0] = u'A';
    for (WCHAR& unit : received[1].text) unit = u'B';
    received[2].text[0] = u'C';
    CopyLocalizedStrings(renderer, received);
    EXPECT_EQ(std::u16string(renderer[0].text), u"A");
    EXPECT_EQ(std::u16string(renderer[1].text), std::u16string(260, u'B'));
    EXPECT_EQ(renderer[2].text[0], 0);
    EXPECT_EQ(renderer[1].optionValue, 733);
}

TEST(LocalizedStrings, TheProcessTableHoldsThePageFormRows) {
    for (uint16_t value : {731, 733, 735}) {
        const LocalizedStringRow* row = FindLocalizedString(value);
        ASSERT_NE(row, nullptr) << value;
        EXPECT_EQ(row->stringId, 27392 + (value - 731) / 2);
    }
    EXPECT_EQ(FindLocalizedString(732), nullptr);
}

}  // namespace
}  // namespace tavl::gr::test
