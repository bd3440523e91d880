// The maintenance dialog's settings summary.
#include "ui2k/presets/settings_summary.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "common/model_tables/page_table.h"
#include "common/paper/regional_paper.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_text.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"

namespace tavl {
namespace settings_summary_parts {
namespace {

// Fills a control with a text summary of the current settings and touches the window only when
// that text differs from what it shows. The text comes from the rows in the control's kind data
// or, without usable rows, from the text setting bound to the control. For rows, each one is first
// checked against kConditions by its label and by how many rows with that label came before it;
// the rows that pass become a label followed by a value, one to a line. The settings are read
// again on each call, so nothing has to be reset between calls.
constexpr uint16_t kLabelA4Region = 1062;
constexpr uint16_t kLabelLetterRegion = 1063;
// Occurrences count from 0, so -1 cannot be mistaken for a row's number.
constexpr int8_t kAnyOccurrence = -1;
constexpr size_t kLineChars = 1024;
constexpr WCHAR kEllipsis[] = u"・・・・・etc";
constexpr WCHAR kLineBreak[] = u"\r\n";
constexpr uint16_t kLastPublicSetting = 34;

// A setting whose stored value is one of up to four values; setting 0 always holds.
struct SettingTest {
    uint16_t setting;
    uint8_t count;
    // Only the first count values are compared; the zeros that pad the rest would otherwise match
    // a setting whose value is 0.
    int16_t values[4];
};
constexpr SettingTest Is(uint16_t setting, int16_t value) { return {setting, 1, {value, 0, 0, 0}}; }
constexpr SettingTest IsOneOf(uint16_t setting, int16_t a, int16_t b) { return {setting, 2, {a, b, 0, 0}}; }
constexpr SettingTest kAlways{0, 0, {0, 0, 0, 0}};

// The condition of rows with a label: for every occurrence, or only for the n-th row with it.
struct SummaryCondition {
    uint16_t label;
    int8_t occurrence;
    SettingTest first;
    SettingTest second;
};
// A condition on one setting leaves second at kAlways, so both tests can be checked the same way.
constexpr SummaryCondition Any(uint16_t label, SettingTest first, SettingTest second = kAlways) {
    return {label, kAnyOccurrence, first, second};
}
constexpr SummaryCondition Nth(uint16_t label, int8_t occurrence, SettingTest first, SettingTest second = kAlways) {
    return {label, occurrence, first, second};
}

// Settings the conditions read: scale type, N-up, duplex, watermark, margin, shift direction, colour
// matching, ICM type, media type, colour and the print-box family (623).
enum : uint16_t {
    // kHeaderFooterDate is the first of three settings in a row: the conditions reach 101 and 102
    // by adding 1 and 2 to it.
    kColor = 15, kMediaType = 54, kNup = 56, kDuplex = 58, kWatermark = 60, kMargin = 67, kScaleType = 87,
    kShiftDir = 95, kHeaderFooterDate = 100, kWmKind = 117, kColorMatching = 130, kIcmType = 131, kFamily = 623,
};

// Entries with the same label add up, and their order does not matter. Label 1104 stands here
// twice, so its rows need kColorMatching 1, kIcmType 0 and also kFamily 2 or 3. The first four
// rows with label 1113 need kFamily 2 or 3 and kColorMatching 1, while a fifth would need only the
// family. A new entry can therefore only hide rows, not bring one back.
constexpr SummaryCondition kConditions[] = {
    // One setting equals a value.
    Any(1006, Is(kScaleType, 3)), Any(1007, Is(kScaleType, 3)), Any(1008, Is(kScaleType, 1)),
    Any(1020, Is(kNup, 1)),
    Any(1037, Is(kMargin, 1)), Any(1038, Is(kMargin, 1)), Any(1039, Is(kMargin, 1)), Any(1040, Is(kMargin, 1)),
    Any(1041, Is(kMargin, 1)), Any(1042, Is(kMargin, 1)), Any(1045, Is(kMargin, 1)), Any(1046, Is(kMargin, 1)),
    Any(1051, Is(kMargin, 1)), Any(1052, Is(kMargin, 1)), Any(1053, Is(kMargin, 1)), Any(27377, Is(kMargin, 1)),
    Any(1126, Is(kColor, 2)), Any(27043, Is(kDuplex, 1)),
    // Two settings equal values.
    Any(1104, Is(kColorMatching, 1), Is(kIcmType, 0)),
    Any(1022, Is(kWatermark, 1), Is(kWmKind, 1)), Any(1023, Is(kWatermark, 1), Is(kWmKind, 1)),
    Any(1024, Is(kWatermark, 1), Is(kWmKind, 1)), Any(1025, Is(kWatermark, 1), Is(kWmKind, 1)),
    Any(1026, Is(kWatermark, 1), Is(kWmKind, 1)), Any(1027, Is(kWatermark, 1), Is(kWmKind, 1)),
    Any(1028, Is(kWatermark, 1), Is(kWmKind, 1)), Any(1029, Is(kWatermark, 1), Is(kWmKind, 1)),
    Any(27365, Is(kWatermark, 1), Is(kWmKind, 1)),
    Any(1034, Is(kWatermark, 1), Is(kWmKind, 2)), Any(27366, Is(kWatermark, 1), Is(kWmKind, 2)),
    Any(1035, Is(kWatermark, 1), Is(kWmKind, 3)), Any(1036, Is(kWatermark, 1), Is(kWmKind, 3)),
    Any(27001, Is(kDuplex, 1), Is(kMediaType, 1)),
    // One setting equals a value, the other is one of two.
    Any(1047, Is(kMargin, 1), IsOneOf(kShiftDir, 1, 3)), Any(1048, Is(kMargin, 1), IsOneOf(kShiftDir, 2, 4)),
    Any(1049, Is(kMargin, 1), IsOneOf(kShiftDir, 1, 2)), Any(1050, Is(kMargin, 1), IsOneOf(kShiftDir, 3, 4)),
    // The print-box family.
    Any(1057, IsOneOf(kFamily, 1, 2)), Any(1103, IsOneOf(kFamily, 2, 3)), Any(1104, IsOneOf(kFamily, 2, 3)),
    Any(1113, IsOneOf(kFamily, 2, 3)), Any(1125, IsOneOf(kFamily, 2, 3)),
    // By occurrence.
    Nth(243, 0, Is(kColorMatching, 0)), Nth(243, 1, Is(kColorMatching, 0)), Nth(243, 2, Is(kColorMatching, 0)),
    Nth(243, 3, Is(kColorMatching, 0)),
    Nth(1113, 0, Is(kColorMatching, 1)), Nth(1113, 1, Is(kColorMatching, 1)), Nth(1113, 2, Is(kColorMatching, 1)),
    Nth(1113, 3, Is(kColorMatching, 1)),
    Nth(1201, 0, Is(kNup, 1)), Nth(1201, 1, Is(kNup, 1)),
    Nth(1125, 0, Is(kColorMatching, 1), Is(kIcmType, 1)), Nth(1125, 1, Is(kColorMatching, 1), Is(kIcmType, 1)),
    Nth(1125, 2, Is(kColorMatching, 1), Is(kIcmType, 1)), Nth(1125, 3, Is(kColorMatching, 1), Is(kIcmType, 1)),
    Nth(1021, 0, Is(kWatermark, 1), Is(kWmKind, 1)), Nth(1021, 1, Is(kWatermark, 1), Is(kWmKind, 2)),
    Nth(1030, 0, Is(kWatermark, 1), Is(kWmKind, 1)), Nth(1030, 1, Is(kWatermark, 1), Is(kWmKind, 2)),
    Nth(1031, 0, Is(kWatermark, 1), Is(kWmKind, 1)), Nth(1031, 1, Is(kWatermark, 1), Is(kWmKind, 2)),
    Nth(1032, 0, Is(kWatermark, 1), Is(kWmKind, 1)), Nth(1032, 1, Is(kWatermark, 1), Is(kWmKind, 2)),
    Nth(1033, 0, Is(kWatermark, 1), Is(kWmKind, 1)), Nth(1033, 1, Is(kWatermark, 1), Is(kWmKind, 2)),
    Nth(1033, 2, Is(kWatermark, 1), Is(kWmKind, 3)),
    Nth(1043, 0, Is(kMargin, 1), Is(kHeaderFooterDate, 1)), Nth(1043, 1, Is(kMargin, 1), Is(kHeaderFooterDate + 1, 1)),
    Nth(1043, 2, Is(kMargin, 1), Is(kHeaderFooterDate + 2, 1)),
    Nth(1044, 0, Is(kMargin, 1), Is(kHeaderFooterDate, 1)), Nth(1044, 1, Is(kMargin, 1), Is(kHeaderFooterDate + 1, 1)),
    Nth(1044, 2, Is(kMargin, 1), Is(kHeaderFooterDate + 2, 1)),
};

bool Holds(PrinterContext* context, const SettingTest& test) {
    // Must come before the search: kAlways has a count of 0, and any_of over no values is false.
    if (test.setting == 0) return true;
    const LONG_PTR value = GetItemValue(context, test.setting);
    return std::any_of(test.values, test.values + test.count, [value](int16_t v) { return v == value; });
}

// Every condition naming the label holds for the row that is its occurrence-th with that label.
bool RowShown(PrinterContext* context, uint16_t label, int occurrence) {
    for (const SummaryCondition& condition : kConditions) {
        if (condition.label != label) continue;
        if (condition.occurrence != kAnyOccurrence && condition.occurrence != occurrence) continue;
        if (!Holds(context, condition.first) || !Holds(context, condition.second)) return false;
    }
    // A label without an entry in kConditions also ends here, so its rows are shown whatever the
    // settings are.
    return true;
}

// The option key whose value the row shows; 0 for none.
uint16_t ShownKey(PrinterContext* context, const SummaryRow& row) {
    if (row.valueKey == 0) return row.secondValueKey;
    // With both keys present the first acts as a switch: option value 1 shows the second key's
    // value, any other value shows the first key's own.
    if (row.secondValueKey != 0 && GetKeyOptionValue(context, row.valueKey) == 1) return row.secondValueKey;
    return row.valueKey;
}

// Sets the line anew instead of adding to it, so the caller can use one string for all rows.
void AppendLine(PrinterContext* context, const SummaryRow& row, std::u16string* line) {
    WCHAR text[kLineChars] = {};
    uint16_t label = row.labelId;
    // Swapped only for the text: RowShown has already judged the row by its own label, so
    // conditions for this row belong under 1062, not 1063.
    if (label == kLabelA4Region && IsLetterPaperRegion(context)) label = kLabelLetterRegion;
    LoadDriverString(context, label, text, kLineChars, ExpandValue::Yes);
    *line = text;
    if (const uint16_t key = ShownKey(context, row)) {
        // The buffer still holds the label, which would appear twice if the formatting wrote
        // nothing.
        text[0] = 0;
        FormatItemValueText(context, key, text, kLineChars);
        *line += text;
    }
}

const SummaryRowData* SummaryRowsOf(const ControlRecord& control) {
    const auto* data = static_cast<const SummaryRowData*>(control.kindData);
    // kindData carries no type of its own, so the marker has to match before the rows are used;
    // null sends the caller on to the control's setting.
    if (!data || data->type != kKindDataRuleMarker || data->rowCount == 0 || !data->rows) return nullptr;
    return data;
}

bool IsTextSetting(const SettingItem& item) {
    const uint8_t type = GetTypeWordValueType(item.typeWord);
    return type == kValueAnsiTextOld || type == kValueWideTextOld || type == kValueAnsiText || type == kValueWideText;
}

// "\n" written as two characters becomes a line break.
void ExpandLineBreaks(std::u16string* text) {
    // Two characters replace two, so the length stays the same and at + 2 continues right behind
    // the new break.
    for (size_t at = text->find(u"\\n"); at != std::u16string::npos; at = text->find(u"\\n", at + 2)) {
        text->replace(at, 2, kLineBreak);
    }
}

}  // namespace

// text must have room for kSummaryChars characters; it becomes empty when no row is shown.
void BuildSettingsSummary(PrinterContext* context, std::span<const SummaryRow> rows, WCHAR* text) {
    std::u16string summary;
    std::map<uint16_t, int> seen;  // rows met so far per label
    std::u16string line;
    bool firstLine = true;
    for (const SummaryRow& row : rows) {
        // Counted before the row is judged, so hidden rows keep their number. With kWatermark 1
        // and kWmKind 2, the first row labelled 1021 is hidden and the second is still occurrence
        // 1, which its condition expects.
        const int occurrence = seen[row.labelId]++;
        if (!RowShown(context, row.labelId, occurrence)) continue;
        AppendLine(context, row, &line);
        // A flag rather than a test for an empty summary: a first row without text still gets its
        // break before the next one.
        if (!firstLine) {
            summary += kLineBreak;
            // Measured after the break was added, so the ellipsis stands on a line of its own.
            if (kSummaryChars - 1 - summary.size() < kSummaryTailRoom) {
                summary += kEllipsis;
                break;
            }
        }
        summary += line.substr(0, kSummaryChars - 1 - summary.size());
        firstLine = false;
    }
    WideCopyN(text, kSummaryChars, summary.c_str());
}

void UpdateSettingsSummary(PrinterContext* context, ControlRecord* control) {
    if (!context || !control || !control->window) return;
    // make_unique fills the buffer with zeros, so it reads as an empty string until something is
    // written.
    auto text = std::make_unique<WCHAR[]>(kSummaryChars);
    if (const SummaryRowData* data = SummaryRowsOf(*control)) {
        // tavl has a function with the same name and parameters; the qualifier settles which one
        // is meant.
        settings_summary_parts::BuildSettingsSummary(context, {data->rows, data->rowCount}, text.get());
    } else if (const SettingItem* setting = control->setting;
               setting && setting->settingId > kLastPublicSetting && IsTextSetting(*setting)) {
        GetItemText(context, control->setting, text.get(), kSummaryChars);
    } else {
        return;  // the control keeps its window text
    }
    std::u16string shown(text.get());
    // Only a multi-line edit can show the breaks; elsewhere the two characters stay as written.
    if (GetWindowLongPtrW(control->window, GWL_STYLE) & ES_MULTILINE) ExpandLineBreaks(&shown);
    auto current = std::make_unique<WCHAR[]>(kSummaryChars);
    GetWindowTextW(control->window, current.get(), static_cast<int>(kSummaryChars));
    // The maintenance page calls this while handling WM_PAINT. Setting the text makes the control
    // paint again, so doing it without a difference would keep the painting going without end.
    if (shown != current.get()) SetWindowTextW(control->window, shown.c_str());
}

}  // namespace settings_summary_parts

void BuildSettingsSummary(PrinterContext* context, std::span<const SummaryRow> rows, WCHAR* text) {
    // Without the qualifier the call would find this function itself and recurse.
    return settings_summary_parts::BuildSettingsSummary(context, rows, text);
}

// The page is not needed, since the control record carries the window, the rows and the setting.
void UpdateSettingsSummary(PrinterContext* context, PageRecord*, ControlRecord* control) {
    return settings_summary_parts::UpdateSettingsSummary(context, control);
}

}  // namespace tavl
