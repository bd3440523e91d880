// The alerts of an item: which one applies now, and what an answer to it does.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

struct PrinterContext;

// The message id of the first AlertRule of the item's rules record whose condition holds; 0 when
// there is no rules record, no alert, or none holds.
uint16_t SelectRuleValue(ImageRecord item, PrinterContext* context);
// The first AlertRule of the item's rules record with that message id; null when none.
ImageRecord FindAlertRule(ImageRecord item, uint16_t messageId);
// The answer to an alert: the first AlertActionRule whose option key equals the answer key (the
// option key of the button chosen) runs its action list, then the dialog item of its control id
// in the open window of its page gets the focus. Nothing for a null alert or an answer without
// an entry.
void RunAlertAnswer(ImageRecord alert, uint32_t answerKey, PrinterContext* context);
// FindAlertRule of the message id, then RunAlertAnswer of the answer key.
void RunControlRuleActions(ImageRecord item, uint16_t messageId, uint32_t answerKey, PrinterContext* context);

}  // namespace tavl
