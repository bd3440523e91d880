// Condition lists of the capability-entry table: and-linked runs, or-ed runs and closed groups.
#pragma once

#include "common/capabilities/capability_entry.h"

namespace tavl {

struct PrinterContext;

// 1 when the list holds for the context's current settings, else 0; an empty list holds. Entries
// joined by kConditionAndNext must all hold; a run that ends with an entry of flags 0 is or-ed with
// the run after it; a run that ends with other flags closes a group, and every group must hold. An
// entry whose number carries kConditionOfferedByModel holds when the model offers its value.
int EvaluateCapabilityCondition(PrinterContext* context, CapabilityConditionList list);
// The same with each entry's number mapped to a setting id through the option-number ranges
// (10014-10045 to 244-275 and so on); an entry outside every range is skipped.
int EvaluateMappedCapabilityCondition(PrinterContext* context, CapabilityConditionList list);

}  // namespace tavl
