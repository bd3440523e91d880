// Running the compiled model's action lists: the item's, an option key's and every setting's.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

struct PrinterContext;

// The setting whose actions ask for a refresh action instead of a value (wdmBuiltInFunc).
constexpr uint16_t kRefreshActionSetting = 933;

// Runs a list of ActionRules in order: a rule without condition holds; a rule with the same
// condition as the rule before it is skipped, without evaluating it again, when that one did not
// hold; otherwise its condition is evaluated. The ActionSets of a rule that holds run in order: a
// set whose target is a page stops the walk and its page id is the result; a set for setting 933
// runs RunRefreshAction with the low 16 bits of its value; any other set writes its value with
// SetItemFromDescription. 0 at the end of the list, or for a null list.
uint16_t RunActionList(ImageRecord list, PrinterContext* context);
// RunActionList of the first action list of the item's rules record; 0 without one.
uint16_t RunItemActions(ImageRecord item, PrinterContext* context);
// RunActionList of the first action list of the option key's ExclusiveRecord; 0 without one.
uint16_t RunExclusiveActions(uint16_t optionKey, PrinterContext* context);
// RunItemActions of the active item of every setting of the context's table, in table order.
void RunAllItemActions(PrinterContext* context);

}  // namespace tavl
