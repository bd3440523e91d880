// The papers each finisher can finish, and which finisher groups are installed.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The static paper lists of the finishing rules, numbered 1-7.
enum class FinishingPaperList : uint8_t { List1 = 1, List2, List3, List4, List5, List6, List7 };
bool IsInFinishingPaperList(FinishingPaperList list, LONG_PTR paper);

// Finisher groups: a group is installed when any of its device option settings is non-zero.
enum class FinisherGroup : uint8_t { Fin2000, Fin3000, Fin1000, FinBF, Type14, Type15 };
bool IsFinisherGroupInstalled(PrinterContext* context, FinisherGroup group);
// The Fin2000 or the Fin3000 family.
bool IsLargeFinisherInstalled(PrinterContext* context);
// List 1, paper 11, or paper 6 while the Fin2000 family is installed.
bool IsInExtendedList1(PrinterContext* context, LONG_PTR paper);

}  // namespace tavl
