// The settings an application's request may write, and their request-mask bits.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// CrossDriverItemList: the settings in list order, ended by 0xFFFF; a setting's position is its bit
// in the request mask.
const uint16_t* GetCrossDriverItemList();
// The position of a setting in the list; -1 when it is not there.
int FindCrossDriverItem(uint16_t id);

// SetItemValue of a listed setting; 1 << its list position, or 0 (nothing written) for a setting
// not in the list.
uint32_t SetCrossDriverItem(PrinterContext* context, uint16_t id, LONG_PTR value);
// Runs the action list of the active compiled item of every listed setting whose bit is set in the
// mask, in list order.
void RunCrossDriverItemActions(PrinterContext* context, uint32_t mask);

}  // namespace tavl
