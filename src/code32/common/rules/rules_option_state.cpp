// Disabled and hidden tests of items and options over their rules records.
#include "common/rules/rules_option_state.h"

#include "common/rules/condition_eval.h"

namespace tavl {
namespace {

using namespace image;

// Where one test finds its condition: in the record for the item itself, in an option rule else.
struct RuleConditionFields {
    uint32_t recordField;
    uint32_t optionRuleField;
};
constexpr RuleConditionFields kDisabling{exclusive::kDisableCondition, option_rule::kFirstCondition};
constexpr RuleConditionFields kHiding{exclusive::kHideCondition, option_rule::kSecondCondition};

int32_t EvaluateRule(ImageRecord rules, uint16_t option, PrinterContext* context, RuleConditionFields fields) {
    if (!rules) return 0;
    if (option == 0) return EvaluateCondition(rules.TaggedLink(fields.recordField), context);
    const ImageRecord rule = FindOptionRule(rules, option);
    return rule ? EvaluateCondition(rule.TaggedLink(fields.optionRuleField), context) : 0;
}

}  // namespace

ImageRecord FindOptionRule(ImageRecord rules, uint16_t option) {
    if (!rules) return {};
    const ModelImageView view(rules.Bytes());
    ImageRecord found;
    ForEachInList(view, rules.TaggedLink(exclusive::kOptionRules), option_rule::kNext, LinkForm::Tagged,
                  [&](ImageRecord rule) {
                      if (rule.U16(option_rule::kValueId) != option) return true;
                      found = rule;
                      return false;
                  });
    return found;
}

int32_t EvaluateDisabledRule(ImageRecord rules, uint16_t option, PrinterContext* context) {
    return EvaluateRule(rules, option, context, kDisabling);
}

int32_t EvaluateHiddenRule(ImageRecord rules, uint16_t option, PrinterContext* context) {
    return EvaluateRule(rules, option, context, kHiding);
}

int32_t IsOptionDisabled(ImageRecord item, uint16_t option, PrinterContext* context) {
    return EvaluateDisabledRule(item.Link(image::item::kRules), option, context);
}

int32_t IsOptionHidden(ImageRecord item, uint16_t option, PrinterContext* context) {
    return EvaluateHiddenRule(item.Link(image::item::kRules), option, context);
}

}  // namespace tavl
