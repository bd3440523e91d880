// The device's text: wide text and text of the machine's code page in the printer's one encoding (the
// job name's), and the localized texts of escape 122.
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
    EXPECT_EQ(PrinterText(u"Letter Gothic", 6), "Letter");
    EXPECT_EQ(PrinterText(nullptr, 6), "");
}

// Every text of the header is in Shift-JIS, whatever the machine's code page: a Latin text of the
// machine's code page 1252 takes "?" for the letters Shift-JIS lacks, as the job name does, and a
// text is cut before a character that would not fit whole.
TEST(DeviceText, TextsGoOutInTheJobNamesEncoding) {
    const struct {
        std::u16string wide;
        std::string ansi;  // the same text in code page 1252, when it has one
        size_t maxBytes;
        std::string printed;
    } cases[] = {
        {u"M\u00fcller caf\u00e9", "M\xFCller caf\xE9", 32, "M?ller caf?"},
        {u"Brouillon \u00e0 d\u00e9truire", "Brouillon \xE0 d\xE9truire", 32, "Brouillon ? d?truire"},
        {u"\u793e\u5916\u79d8", "", 32, "\x8E\xD0\x8A\x4F\x94\xE9"},
        {u"\u793e\u5916", "", 3, "\x8E\xD0"},
        {u"Arial", "Arial", 32, "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(PrinterText(c.wide.c_str(), c.maxBytes), c.printed);
        if (!c.ansi.empty()) {
            EXPECT_EQ(PrinterTextOfAnsi(c.ansi, c.maxBytes), c.printed);
        }
    }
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
