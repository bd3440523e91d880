// Rule names and rule references of the description's rule lines (Judge, Item, Action, ...).
#pragma once

#include <cstdint>

#include "common/model_compiler/parse_records.h"

namespace tavl {

// Empties the six rule-name lists of the compilation.
void ResetRuleNames(ParseState& state);
// Registers name for number in the list of kind; an empty name is not added.
void AddRuleName(ParseState& state, const char* name, uint32_t number, RuleNameKind kind);
// The number registered first under that exact name in the list of kind; 0 when absent.
uint32_t FindRuleNumberByName(const ParseState& state, const char* name, RuleNameKind kind);
// The text after the first '=' of an option word ("12=PaperIsA4" gives "PaperIsA4"); null without '='.
const char* FindRuleNameText(const char* optionWord);
// The reference a word names: kind in the high 16 bits and ParseRuleNumber of the word in the
// low 16 bits for a prefixed word (Judge, Item, Action, Transact, AlertAction, Alert, NULL),
// kReferenceName for any other word (a rule name).
RuleReference ParseRuleReference(const char* word);
// What a field expecting a reference of kind stores for word: the word's reference when it is
// of that kind, the number registered under the word as a name of that kind, otherwise 0.
RuleReference ReadRuleReferenceOfKind(const ParseState& state, const char* word, uint32_t referenceKind);

}  // namespace tavl
