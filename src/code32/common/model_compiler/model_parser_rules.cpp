// Description rule lines: Judge conditions and the Item, Action, Transact, AlertAction, Alert and Exclusive rules.
#include <array>
#include <string>

#include "common/model_tables/context_template.h"
#include "common/model_compiler/judge_expression.h"
#include "common/model_tables/message_lookup.h"
#include "common/model_compiler/model_parser_helpers.h"
#include "common/model_compiler/model_parser_names.h"
#include "common/model_compiler/model_parser_rule_names.h"
#include "common/model_tables/page_lookup.h"

namespace tavl {
namespace {

// Rule numbers are linked by their low 16 bits, so only 1-65535 name a rule unambiguously.
constexpr int64_t kMaxRuleNumber = 0xFFFF;

// The rule number of a rule line's option word; 0 when it is not a usable number.
uint32_t ReadRuleLineNumber(const LineTokens& tokens) {
    const int32_t number = ParseRuleNumber(tokens.option.text.c_str());
    return number >= 1 && number <= kMaxRuleNumber ? static_cast<uint32_t>(number) : 0;
}

// ---- Field readers: one per field kind, used by the per-rule field tables below ----

uint16_t ValueIdOrZero(const std::string& word) { return FindValueId(word.c_str()).value_or(0); }

uint16_t OptionKeyOrZero(const std::string& word) {
    const OptionKeyEntry* key = FindOptionKeyByName(word.c_str());
    return key != nullptr ? key->optionKey : 0;
}

uint16_t PageIdOrZero(const std::string& word) {
    const PageRecord* page = FindPageByName(nullptr, word.c_str());
    return page != nullptr ? page->pageId : 0;
}

// Control keys are looked up on the template's pages: there is no context while compiling.
uint16_t ControlIdOrZero(const std::string& word) {
    const ControlRecord* control = FindControlByKeyName(&GetContextTemplate(), nullptr, word.c_str());
    return control != nullptr ? control->controlId : 0;
}

uint16_t MessageIdOrZero(const std::string& word) {
    const MessageRecord* message = FindMessageByName(nullptr, word.c_str());
    return message != nullptr ? message->messageId : 0;
}

template <typename Entry>
using FieldReader = void (*)(const ParseState& state, Entry& entry, const std::string& word);

// The reference a field of the given reference kind stores for a word.
template <uint32_t Kind>
RuleReference Reference(const ParseState& state, const std::string& word) {
    return ReadRuleReferenceOfKind(state, word.c_str(), Kind);
}
constexpr auto JudgeRef = Reference<kReferenceJudge>;
constexpr auto ItemRef = Reference<kReferenceItem>;
constexpr auto ActionRef = Reference<kReferenceAction>;
constexpr auto TransactRef = Reference<kReferenceTransact>;
constexpr auto AlertActionRef = Reference<kReferenceAlertAction>;
constexpr auto AlertRef = Reference<kReferenceAlert>;

constexpr std::array<FieldReader<ParsedOptionRule>, 3> kItemFields = {
    [](const ParseState&, ParsedOptionRule& e, const std::string& w) { e.valueId = ValueIdOrZero(w); },
    [](const ParseState& s, ParsedOptionRule& e, const std::string& w) { e.firstCondition = JudgeRef(s, w); },
    [](const ParseState& s, ParsedOptionRule& e, const std::string& w) { e.secondCondition = JudgeRef(s, w); },
};

void ReadActionTarget(const ParseState&, ParsedActionSet& entry, const std::string& word) {
    if (const uint16_t page = PageIdOrZero(word); page != 0) {
        entry.targetId = page;
        entry.targetKind = 1;
    } else if (const OptionKeyEntry* key = FindOptionKeyByName(word.c_str())) {
        entry.targetId = key->settingId;
        entry.targetKind = 0;
    }
}

void ReadActionValue(const ParseState& state, ParsedActionSet& entry, const std::string& word) {
    if (IsAllDigits(word.c_str())) {
        entry.value = static_cast<uint32_t>(ParseRuleNumber(word.c_str()));
    } else if (word == "Default") {
        // The target's compiled default as it stands when this line is read.
        entry.value = GetParsedItemDefault(entry.targetId, state);
    } else {
        entry.value = ValueIdOrZero(word);
    }
}

constexpr std::array<FieldReader<ParsedActionSet>, 2> kActionFields = {ReadActionTarget, ReadActionValue};

constexpr std::array<FieldReader<ParsedActionRule>, 2> kTransactFields = {
    [](const ParseState& s, ParsedActionRule& e, const std::string& w) { e.condition = JudgeRef(s, w); },
    [](const ParseState& s, ParsedActionRule& e, const std::string& w) { e.setList = ActionRef(s, w); },
};

constexpr std::array<FieldReader<ParsedAlertActionRule>, 4> kAlertActionFields = {
    [](const ParseState&, ParsedAlertActionRule& e, const std::string& w) { e.optionKey = OptionKeyOrZero(w); },
    [](const ParseState& s, ParsedAlertActionRule& e, const std::string& w) { e.actionList = TransactRef(s, w); },
    [](const ParseState&, ParsedAlertActionRule& e, const std::string& w) { e.pageId = PageIdOrZero(w); },
    [](const ParseState&, ParsedAlertActionRule& e, const std::string& w) { e.controlId = ControlIdOrZero(w); },
};

constexpr std::array<FieldReader<ParsedAlertRule>, 6> kAlertFields = {
    [](const ParseState& s, ParsedAlertRule& e, const std::string& w) { e.condition = JudgeRef(s, w); },
    [](const ParseState&, ParsedAlertRule& e, const std::string& w) { e.messageId = MessageIdOrZero(w); },
    [](const ParseState&, ParsedAlertRule& e, const std::string& w) { e.icon = LookupIconName(w.c_str()); },
    [](const ParseState&, ParsedAlertRule& e, const std::string& w) { e.buttons = LookupButtonsName(w.c_str()); },
    [](const ParseState&, ParsedAlertRule& e, const std::string& w) { e.mode = LookupAlertModeName(w.c_str()); },
    [](const ParseState& s, ParsedAlertRule& e, const std::string& w) { e.alertActions = AlertActionRef(s, w); },
};

constexpr std::array<FieldReader<ParsedExclusive>, 7> kExclusiveFields = {
    [](const ParseState&, ParsedExclusive& e, const std::string& w) { e.optionKey = OptionKeyOrZero(w); },
    [](const ParseState& s, ParsedExclusive& e, const std::string& w) { e.firstCondition = JudgeRef(s, w); },
    [](const ParseState& s, ParsedExclusive& e, const std::string& w) { e.secondCondition = JudgeRef(s, w); },
    [](const ParseState& s, ParsedExclusive& e, const std::string& w) { e.optionRules = ItemRef(s, w); },
    [](const ParseState& s, ParsedExclusive& e, const std::string& w) { e.alerts = AlertRef(s, w); },
    [](const ParseState& s, ParsedExclusive& e, const std::string& w) { e.firstActions = TransactRef(s, w); },
    [](const ParseState& s, ParsedExclusive& e, const std::string& w) { e.secondActions = TransactRef(s, w); },
};

// Reads the entries of a '{ ... }' rule value, fields assigned in turn with a fixed group size;
// inner braces only change the depth. False when the value ends before the first '{' is closed.
template <typename Entry, size_t N>
bool ReadRuleEntries(const ParseState& state, TokenBuffer& value, const std::array<FieldReader<Entry>, N>& fields,
                     std::vector<Entry>& entries) {
    value.cursor = 0;
    size_t depth = 0;
    size_t field = 0;
    std::string text;
    for (;;) {
        const ExpressionTokenKind kind = ScanExpressionToken(value, text);
        if (text.empty()) return false;
        if (kind == kExpressionBracket && text == "{") {
            ++depth;
        } else if (kind == kExpressionBracket && text == "}") {
            if (depth == 0) continue;
            if (--depth == 0) return true;
        } else {
            if (field == 0) entries.emplace_back();
            fields[field](state, entries.back(), text);
            field = (field + 1) % N;
        }
    }
}

// A numbered rule line: number, optional name, then its entries; the rule goes to list.
template <typename Entry, size_t N>
bool ParseNumberedRuleLine(ParseState& state, LineTokens& tokens, RuleNameKind names,
                           const std::array<FieldReader<Entry>, N>& fields, std::vector<NumberedRule<Entry>>& list) {
    const uint32_t number = ReadRuleLineNumber(tokens);
    if (number == 0) return false;
    AddRuleName(state, FindRuleNameText(tokens.option.text.c_str()), number, names);
    NumberedRule<Entry> rule;
    rule.number = number;
    if (!ReadRuleEntries(state, tokens.value, fields, rule.entries)) return false;
    list.push_back(std::move(rule));
    return true;
}

}  // namespace

bool ParseJudgeLine(ParseState& state, LineTokens& tokens) {
    const uint32_t number = ReadRuleLineNumber(tokens);
    if (number == 0) return false;
    AddRuleName(state, FindRuleNameText(tokens.option.text.c_str()), number, kRuleNamesJudge);
    tokens.value.cursor = 0;
    std::optional<ConditionCode> code = CompileExpression(state, tokens.value);
    if (!code || code->size() > kMaxJudgeCodeEntries - state.judgeCodeEntries) return false;
    code->shrink_to_fit();  // the code is kept to the end of the compilation
    AppendJudge(state, JudgeRecord{number, std::move(*code)});
    return true;
}

bool ParseItemLine(ParseState& state, LineTokens& tokens) {
    return ParseNumberedRuleLine(state, tokens, kRuleNamesItem, kItemFields, state.itemRules);
}

bool ParseActionLine(ParseState& state, LineTokens& tokens) {
    return ParseNumberedRuleLine(state, tokens, kRuleNamesAction, kActionFields, state.actionRules);
}

bool ParseTransactLine(ParseState& state, LineTokens& tokens) {
    return ParseNumberedRuleLine(state, tokens, kRuleNamesTransact, kTransactFields, state.transactRules);
}

bool ParseAlertActionLine(ParseState& state, LineTokens& tokens) {
    return ParseNumberedRuleLine(state, tokens, kRuleNamesAlertAction, kAlertActionFields, state.alertActionRules);
}

bool ParseAlertLine(ParseState& state, LineTokens& tokens) {
    return ParseNumberedRuleLine(state, tokens, kRuleNamesAlert, kAlertFields, state.alertRules);
}

bool ParseExclusiveLine(ParseState& state, LineTokens& tokens) {
    std::vector<ParsedExclusive> records;
    if (!ReadRuleEntries(state, tokens.value, kExclusiveFields, records)) return false;
    state.exclusives.insert(state.exclusives.end(), records.begin(), records.end());
    return true;
}

}  // namespace tavl
