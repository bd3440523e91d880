// Rule names registered by rule lines and the prefixed rule references that name rules by number.
#include "common/model_compiler/model_parser_rule_names.h"

#include <cstring>
#include <string_view>

#include "common/model_compiler/model_lexer_scan.h"

namespace tavl {
namespace {

struct ReferencePrefix {
    std::string_view prefix;
    uint32_t kind;
};

// Tried in order, so that AlertAction is recognised before Alert.
constexpr ReferencePrefix kReferencePrefixes[] = {
    {"Judge", kReferenceJudge},
    {"Item", kReferenceItem},
    {"Action", kReferenceAction},
    {"Transact", kReferenceTransact},
    {"AlertAction", kReferenceAlertAction},
    {"Alert", kReferenceAlert},
    {"NULL", kReferenceNone},
};

// The rule-name list searched for references of a kind; kRuleNameKindCount for none.
RuleNameKind NameListOfReferenceKind(uint32_t referenceKind) {
    switch (referenceKind) {
        case kReferenceJudge: return kRuleNamesJudge;
        case kReferenceItem: return kRuleNamesItem;
        case kReferenceAction: return kRuleNamesAction;
        case kReferenceTransact: return kRuleNamesTransact;
        case kReferenceAlertAction: return kRuleNamesAlertAction;
        case kReferenceAlert: return kRuleNamesAlert;
        default: return kRuleNameKindCount;
    }
}

}  // namespace

void ResetRuleNames(ParseState& state) {
    for (RuleNameIndex& list : state.ruleNames) list.Clear();
}

void AddRuleName(ParseState& state, const char* name, uint32_t number, RuleNameKind kind) {
    if (name == nullptr || *name == '\0' || kind >= kRuleNameKindCount) return;
    state.ruleNames[kind].Add(name, number);  // the first registration of a name stands
}

uint32_t FindRuleNumberByName(const ParseState& state, const char* name, RuleNameKind kind) {
    if (name == nullptr || kind >= kRuleNameKindCount) return 0;
    return state.ruleNames[kind].Find(name);
}

const char* FindRuleNameText(const char* optionWord) {
    if (optionWord == nullptr) return nullptr;
    const char* equals = std::strchr(optionWord, '=');
    return equals != nullptr ? equals + 1 : nullptr;
}

RuleReference ParseRuleReference(const char* word) {
    if (word == nullptr) return kReferenceName;
    const std::string_view text(word);
    for (const ReferencePrefix& row : kReferencePrefixes) {
        if (text.substr(0, row.prefix.size()) == row.prefix) {
            return row.kind | (static_cast<uint32_t>(ParseRuleNumber(word)) & 0xFFFFu);
        }
    }
    return kReferenceName;
}

RuleReference ReadRuleReferenceOfKind(const ParseState& state, const char* word, uint32_t referenceKind) {
    if (word == nullptr) return 0;
    const RuleReference reference = ParseRuleReference(word);
    const uint32_t kind = reference & 0xFFFF0000u;
    if (kind == kReferenceName) return FindRuleNumberByName(state, word, NameListOfReferenceKind(referenceKind));
    if (kind == referenceKind && kind != kReferenceNone) return reference;
    return 0;
}

}  // namespace tavl
