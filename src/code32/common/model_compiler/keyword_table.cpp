// The description keywords in table order, each with its line handler, and the line dispatcher.
#include "common/model_compiler/keyword_table.h"

namespace tavl {
namespace {

constexpr KeywordRow kKeywordRows[] = {
    {"FileVersion", ParseFileVersionLine},
    {"OpenUI", ParseOpenUILine},
    {"CloseUI", ParseCloseUILine},
    {"NumericValue", ParseNumericValueLine},
    {"StringValue", ParseStringValueLine},
    {"PageValue", ParsePageValueLine},
    {"PageMMValue", ParsePageMMValueLine},
    {"SlotPaper", ParseSlotPaperLine},
    {"OptionCommand", ParseOptionCommandLine},
    {"CommandGroup", ParseCommandGroupLine},
    {"DeviceFonts", ParseDeviceFontsLine},
    {"FontCartridge", ParseFontCartridgeLine},
    {"TTFS", ParseTTFSLine},
    {"CommandString", ParseCommandStringLine},
    {"Judge", ParseJudgeLine},
    {"Item", ParseItemLine},
    {"Action", ParseActionLine},
    {"Transact", ParseTransactLine},
    {"AlertAction", ParseAlertActionLine},
    {"Alert", ParseAlertLine},
    {"Exclusive", ParseExclusiveLine},
    {"UIResDLLName", ParseUIResDLLNameLine},
    {"ExcDepDLLName", ParseExcDepDLLNameLine},
};
static_assert(std::size(kKeywordRows) == 23);

constexpr std::string_view kDefaultPrefix = "Default";

// The handler of a line of the open UI block, or null when the line is not one.
DescriptionLineHandler FindUiBlockHandler(const ParseState& state, std::string_view keyword) {
    if (!state.openUiKeyword) return nullptr;
    const std::string_view open = *state.openUiKeyword;
    if (keyword == open) return ParseOptionLine;
    if (keyword.size() == kDefaultPrefix.size() + open.size() && keyword.starts_with(kDefaultPrefix) &&
        keyword.substr(kDefaultPrefix.size()) == open) {
        return ParseDefaultLine;
    }
    return nullptr;
}

// The index of the keyword's row, or -1; the row matched last is tried first.
ptrdiff_t FindKeywordRow(const ParseState& state, std::string_view keyword) {
    const std::span<const KeywordRow> rows(kKeywordRows);
    if (state.lastKeywordRow != 0 && state.lastKeywordRow <= rows.size() &&
        rows[state.lastKeywordRow - 1].keyword == keyword) {
        return static_cast<ptrdiff_t>(state.lastKeywordRow - 1);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].keyword == keyword) return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

}  // namespace

std::span<const KeywordRow> GetKeywordTable() { return kKeywordRows; }

LexResult DispatchDescriptionLine(ParseState& state, LineTokens& tokens) {
    const std::string_view keyword = tokens.keyword.text;
    if (const DescriptionLineHandler handler = FindUiBlockHandler(state, keyword)) {
        if (handler(state, tokens)) return kLexReady;
    }
    const ptrdiff_t row = FindKeywordRow(state, keyword);
    if (row < 0) {
        state.lastKeywordRow = 0;
        return kLexBad;
    }
    state.lastKeywordRow = static_cast<uint32_t>(row + 1);
    return kKeywordRows[row].handler(state, tokens) ? kLexReady : kLexBad;
}

}  // namespace tavl
