// The maintenance dialog's settings summary built from summary rows: rows shown only while the
// conditions of their label hold (some only for their first occurrences), lines joined by "\r\n", and
// the summary ended with "・・・・・etc" once less than 256 characters of room remain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/fixtures/sample_context_fixture.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "ui2k/presets/settings_summary.h"

namespace tavl {
namespace {

constexpr uint16_t kUnconditionedLabel = 65000;  // no condition names it

class SettingsSummary : public test::SampleContext {
protected:
    // The number of lines the rows give: an unconditioned row goes first, so every further line shows
    // as one more line break, whether its label has a text in the sample resources or not.
    size_t Lines(std::vector<SummaryRow> rows) {
        rows.insert(rows.begin(), SummaryRow{kUnconditionedLabel, 0, 0});
        const std::u16string text = Build(rows);
        size_t lines = 0;
        for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 2)) ++lines;
        return lines;
    }
    std::u16string Build(const std::vector<SummaryRow>& rows) {
        auto text = std::make_unique<WCHAR[]>(kSummaryChars);
        BuildSettingsSummary(context_, rows, text.get());
        return text.get();
    }
};

TEST_F(SettingsSummary, RowsFollowTheConditionsOfTheirLabels) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, LONG_PTR>> settings;
        std::vector<SummaryRow> rows;
        size_t lines;
    };
    const std::vector<SummaryRow> fiveColourRows(5, SummaryRow{243, 0, 0});
    const Case cases[] = {
        {"scale label with scale type 3", {{87, 3}}, {{1006, 0, 0}}, 1},
        {"scale label with scale type 1", {{87, 1}}, {{1006, 0, 0}}, 0},
        {"shift label, margin on, direction 3", {{67, 1}, {95, 3}}, {{1047, 0, 0}}, 1},
        {"shift label, margin on, direction 2", {{67, 1}, {95, 2}}, {{1047, 0, 0}}, 0},
        {"shift label, margin off", {{67, 0}, {95, 1}}, {{1047, 0, 0}}, 0},
        {"no condition names the label", {}, {{kUnconditionedLabel, 0, 0}}, 1},
        {"first four occurrences need matching off", {{130, 1}}, fiveColourRows, 1},
        {"all five with matching off", {{130, 0}}, fiveColourRows, 5},
        {"watermark rows by occurrence, kind 2", {{60, 1}, {117, 2}}, {{1033, 0, 0}, {1033, 0, 0}, {1033, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [id, value] : c.settings) {
            SetItemValue(context_, id, value);
            ASSERT_EQ(GetItemValue(context_, id), value) << id;
        }
        EXPECT_EQ(Lines(c.rows), c.lines);
    }
}

TEST_F(SettingsSummary, EndsWithEtcOnceTheRoomRunsShort) {
    const std::vector<SummaryRow> rows(6000, SummaryRow{kUnconditionedLabel, 0, 0});
    const std::u16string text = Build(rows);
    const std::u16string etc = u"・・・・・etc";
    ASSERT_GE(text.size(), etc.size());
    EXPECT_EQ(text.substr(text.size() - etc.size()), etc);
    EXPECT_LT(text.size(), kSummaryChars);
    EXPECT_GE(text.size() - etc.size(), kSummaryChars - 1 - kSummaryTailRoom) << "room was used up to the limit";
}

// The sample's maintenance dialog summarises the settings of the entry in its own rows: a line per
// setting a preset holds, the margin and header-and-footer lines only while those are on, and the
// value a switch's second key names while the switch is on.
TEST_F(SettingsSummary, TheSampleSummaryNamesTheSettingsOfTheEntry) {
    const auto* summary = static_cast<const SummaryRowData*>(FindControlKindData(1012, 2179));
    ASSERT_NE(summary, nullptr);
    const std::vector<SummaryRow> rows(summary->rows, summary->rows + summary->rowCount);
    const std::u16string plain = Build(rows);
    EXPECT_EQ(plain.substr(0, plain.find(u"\r\nPaper source")), u"Paper size: A4\r\nOrientation: Portrait");
    for (const char16_t* line : {u"\r\nCopies: 1\r\n", u"\r\nPrint quality: Standard\r\n", u"\r\nColour: Colour\r\n",
                                 u"\r\nPages per sheet: Off\r\n", u"\r\nStamp: Off\r\n"}) {
        EXPECT_NE(plain.find(line), std::u16string::npos) << std::string(line, line + std::char_traits<char16_t>::length(line));
    }
    EXPECT_EQ(plain.find(u"margin"), std::u16string::npos);
    EXPECT_EQ(plain.find(u"Header and footer"), std::u16string::npos);

    SetItemValue(context_, 67, 1);   // tdmFuncSelectMargin
    SetItemValue(context_, kSettingFuncSelectNup, 1);
    SetItemValue(context_, 101, 1);  // tdmHFFuncSelectPage
    const std::u16string changed = Build(rows);
    EXPECT_NE(changed.find(u"\r\nPages per sheet: 2 pages per sheet\r\nPrint borders: Off\r\n"), std::u16string::npos);
    EXPECT_NE(changed.find(u"\r\nMargin position: "), std::u16string::npos);
    EXPECT_NE(changed.find(u"\r\nLeft and right margin: "), std::u16string::npos);
    EXPECT_EQ(changed.find(u"Header and footer: "), changed.rfind(u"Header and footer: ")) << "the page number's line only";
    EXPECT_NE(changed.find(u"\r\nHeader and footer: 1\r\n"), std::u16string::npos);
}

}  // namespace
}  // namespace tavl
