// Alert selection and alert answers over an item's rules record.
#include "common/rules/alert_rules.h"

#include "common/rules/action_list.h"
#include "common/rules/condition_eval.h"
#include "common/model_tables/page_lookup.h"
#include "common/rules/rules_steps.h"
#include "platform/windows/window_input.h"
#include "platform/windows/user32.h"

namespace tavl {
namespace {

using namespace image;

// The first alert of the item's rules record for which match(alert) is true.
template <typename Match>
ImageRecord FindAlert(ImageRecord item, Match&& match) {
    const ImageRecord rules = item.Link(image::item::kRules);
    if (!rules) return {};
    ImageRecord found;
    ForEachInList(ModelImageView(rules.Bytes()), rules.TaggedLink(exclusive::kAlerts), alert_rule::kNext,
                  LinkForm::Tagged, [&](ImageRecord alert) {
                      if (!match(alert)) return true;
                      found = alert;
                      return false;
                  });
    return found;
}

void FocusDialogItem(PrinterContext* context, uint16_t pageId, uint16_t controlId) {
    const PageRecord* page = FindPage(context, pageId);
    if (!page || !page->window) return;
    if (HWND control = GetDlgItem(page->window, controlId)) SetFocus(control);
}

}  // namespace

uint16_t SelectRuleValue(ImageRecord item, PrinterContext* context) {
    const ImageRecord alert = FindAlert(item, [&](ImageRecord rule) {
        return EvaluateCondition(rule.TaggedLink(alert_rule::kCondition), context) != 0;
    });
    return alert.U16(alert_rule::kMessageId);
}

ImageRecord FindAlertRule(ImageRecord item, uint16_t messageId) {
    return FindAlert(item, [&](ImageRecord rule) { return rule.U16(alert_rule::kMessageId) == messageId; });
}

void RunAlertAnswer(ImageRecord alert, uint32_t answerKey, PrinterContext* context) {
    if (!alert) return;
    ImageRecord entry;
    ForEachInList(ModelImageView(alert.Bytes()), alert.TaggedLink(alert_rule::kAlertActions), alert_action::kNext,
                  LinkForm::Tagged, [&](ImageRecord candidate) {
                      if (candidate.U16(alert_action::kOptionKey) != answerKey) return true;
                      entry = candidate;
                      return false;
                  });
    if (!entry) return;
    RunActionList(entry.TaggedLink(alert_action::kActions), context);
    FocusDialogItem(context, entry.U16(alert_action::kPageId), entry.U16(alert_action::kControlId));
}

void RunControlRuleActions(ImageRecord item, uint16_t messageId, uint32_t answerKey, PrinterContext* context) {
    RunAlertAnswer(FindAlertRule(item, messageId), answerKey, context);
}

}  // namespace tavl
