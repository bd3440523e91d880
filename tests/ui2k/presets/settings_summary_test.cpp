// The maintenance dialog's settings summary built from summary rows: rows shown only while the
// conditions of their label hold (some only for their first occurrences), lines joined by "\r\n", and
// the summary ended with "・・・・・etc" once less than 256 characters of room remain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/fixtures/sample_context_fixture.h"
#include "common/settings/setting_access.h"
#include "ui2k/presets/settings_summary.h"

namespace tavl {
namespace {

constexpr uint16_t kUnconditionedLabel = 65000;  // no condition names it

class SettingsSummary : public test::SampleContext {
protected:
    // The number of lines the rows give. The labels here have no text in the sample resources, so an
    // unconditioned row goes first and every further line shows as one more line break.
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

}  // namespace
}  // namespace tavl
