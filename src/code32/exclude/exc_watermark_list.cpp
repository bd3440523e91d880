// The user's stored watermarks as blocks of PJL lines.
#include <string>

#include "common/paper/stamp_entries.h"
#include "common/settings/setting_access.h"
#include "common/system/printer_paths.h"
#include "exclude/exc_command_table.h"
#include "exclude/exc_exports.h"
#include "exclude/exc_model_items.h"
#include "exclude/exc_session.h"
#include "exclude/exc_value_trials.h"
#include "exclude/multi_string.h"
#include "exclude/pjl_set_lines.h"

namespace tavl::exc {
namespace {

constexpr uint32_t kStampText = 0;
constexpr uint32_t kStampImage = 1;
constexpr uint32_t kStampBoth = 0x10;
constexpr uint32_t kValueFixedLine = 256;
constexpr uint16_t kSettingStampKind = 117;  // tdmWmKind: 1 text, 2 image
constexpr int32_t kSettingWatermarkPage = 857;   // wdmWmPage: the page-range rows follow only when set

struct WatermarkLine {
    uint32_t stampKind;
    uint32_t skip;
    uint32_t valueKind;
    int32_t setting;  // fixed lines: index into the fixed strings
};

constexpr WatermarkLine kWatermarkLines[] = {
    {kStampText, 0, kKindString, 845},  {kStampImage, 0, kKindString, 846},  {kStampBoth, 2, kKindBoolean, 857},
    {kStampBoth, 0, kKindNumber, 858},  {kStampBoth, 0, kKindNumber, 859},   {kStampBoth, 0, kValueFixedLine, 0},
    {kStampBoth, 0, kKindPick, 855},    {kStampBoth, 0, kKindBoolean, 851},  {kStampText, 0, kKindNumber, 853},
    {kStampImage, 0, kKindNumber, 868}, {kStampText, 0, kKindPick, 854},     {kStampText, 0, kKindNumber, 860},
    {kStampText, 0, kKindString, 861},  {kStampText, 0, kKindNumber, 862},   {kStampText, 0, kKindPick, 867},
    {kStampText, 0, kKindNumber, 864},  {kStampText, 0, kKindNumber, 865},   {kStampText, 0, kKindNumber, 866},
};
static_assert(std::size(kWatermarkLines) == 18);

constexpr const char* kFixedStrings[] = {"WMKORDER", "PAPER"};

enum class RowResult { Written, Empty, Refused };

// One row of a stamp: the model item's prefix (without a final quote), the value text, the suffix
// (without a leading quote). A string that would break its quotes refuses the row.
RowResult AppendWatermarkRow(PrinterContext* context, const WatermarkLine& row, std::string& block) {
    if (row.valueKind == kValueFixedLine) {
        AppendPjlSetLine(block, kFixedStrings[row.setting], kFixedStrings[row.setting + 1]);
        return RowResult::Written;
    }
    const auto setting = static_cast<uint32_t>(row.setting);
    const ImageRecord item = FindVariantItem(context, setting, 0);
    if (!item) return RowResult::Empty;
    const ExcCommand command{setting, 0, kRowModelItem, kAccessPrinterValue, row.valueKind, "", {}, {}, {}, {}};
    std::string value;
    const auto optionValue = static_cast<uint32_t>(GetItemOptionValue(context, static_cast<uint16_t>(setting)));
    if (!ModelValueToText(context, command, item, optionValue, value)) {
        const bool refused = row.valueKind == kKindString && !SettingText(context, setting).empty();
        return refused ? RowResult::Refused : RowResult::Empty;
    }
    std::string_view prefix = CommandPrefix(item);
    if (!prefix.empty() && prefix.back() == '"') prefix.remove_suffix(1);
    std::string_view suffix = CommandSuffix(item);
    if (!suffix.empty() && suffix.front() == '"') suffix.remove_prefix(1);
    block.append(prefix).append(value).append(suffix);
    return RowResult::Written;
}

// The block of the current stamp; false when a row was refused.
bool AppendStampBlock(PrinterContext* context, uint32_t kind, std::string& list) {
    std::string block;
    for (size_t i = 0; i < std::size(kWatermarkLines); ++i) {
        const WatermarkLine& row = kWatermarkLines[i];
        if (row.stampKind != kind && row.stampKind != kStampBoth) continue;
        const RowResult result = AppendWatermarkRow(context, row, block);
        if (result == RowResult::Refused) return false;
        if (result != RowResult::Written || row.skip == 0) continue;
        const bool pageRange = row.setting == kSettingWatermarkPage &&
                               GetItemOptionValue(context, static_cast<uint16_t>(row.setting)) != 0;
        if (!pageRange) i += row.skip;
    }
    if (!block.empty()) {
        list.append(block);
        list.push_back('\0');
    }
    return true;
}

}  // namespace
}  // namespace tavl::exc

using tavl::exc::ExcSession;

extern "C" int ExcGetWaterMarkList(ExcSession* session, int kind, int bufferSize, char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session || !session->context) return -1;
    if (needed) *needed = 0;
    PrinterContext* context = session->context;
    if (IsSettingsIniRefused(context)) return -1;
    std::string list;
    bool failed = false;
    {
        const DevModeKeeper devmode(context);
        if (!devmode.Saved()) return -1;
        const int count = GetStampCount(context);
        for (int n = 0; n < count && !failed; ++n) {
            ApplyStamp(context, n);
            const LONG_PTR stampKind = GetItemValue(context, kSettingStampKind);
            if ((stampKind == 1 && kind == 0) || (stampKind == 2 && kind != 0)) {
                failed = !AppendStampBlock(context, static_cast<uint32_t>(kind), list);
            }
        }
    }
    // A refused block fails the whole list: no partial list is handed out as success.
    if (failed) return -1;
    if (list.empty()) return 0;
    list.push_back('\0');
    return HandOutBytes(list.data(), static_cast<uint32_t>(list.size()), bufferSize, buffer, needed);
}
