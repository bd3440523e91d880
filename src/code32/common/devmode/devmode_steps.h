// Operations of other areas that building and defaulting a device mode call.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in devmode_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct DriverDevMode;
struct PrinterContext;
struct SettingItem;

// Rules runtime: the compiled default of a setting's item (list kinds: the option id at the default
// index, 0 when the list is shorter; Boolean and Numeric: the block's default; String: the block's
// length word); 0 when the model does not describe the setting or the context has no image.
uint32_t GetImageItemDefault(PrinterContext* context, uint16_t id);

// Cross-driver block: writes fields +8 to +128 of the context's private part.
void InitCrossDriverBlock(PrinterContext* context);

// Per-setting value handlers. CheckAndRepairItemValue answers 1 (acceptable or repaired), 2 (no
// SettingItem or option key 0: the model cannot name the setting) or 3 (no compiled item).
int CheckAndRepairItemValue(uint16_t id, LONG_PTR value, PrinterContext* context);
// A handler gives a setting its value when the model does not name it; returns 1 when it kept the
// current value. mode 1: defaulting a new device mode; 2: after a merge.
using DevModeSettingHandlerProc = int (*)(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param,
                                          int mode, PrinterContext* context);
struct DevModeSettingHandler {
    uint32_t settingId;
    DevModeSettingHandlerProc handler;  // null: nothing is done for the setting
    uint32_t param;                     // the value the handler writes
};
constexpr uint16_t kFirstHandledSettingId = 35;
constexpr uint16_t kLastHandledSettingId = 612;
constexpr uint32_t kHandlerRowCount = kLastHandledSettingId - kFirstHandledSettingId + 1;  // 578
// The table: one row per setting id 35-612 in order, then a row of zeros; null when not built.
const DevModeSettingHandler* GetDevModeSettingHandlerTable();

// Public fields: type 1 runs the checks of the 34 public fields on the context's device mode.
void PrepareDevModeFields(DriverDevMode* devmode, int type, PrinterContext* context);

}  // namespace tavl
