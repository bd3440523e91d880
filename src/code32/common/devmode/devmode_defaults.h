// Building the device mode of a context: creation, compiled defaults, the printer's stored default
// and the walk over the per-setting handler table.
#pragma once

#include <cstdint>

namespace tavl {

struct DriverDevMode;
struct PrinterContext;
struct SettingItem;

// A new DriverDevMode for a context of kind 0-3: the printer's stored default when it is usable
// (kind 3 takes it only when it passes the strict test of AdoptPrinterDefaultDevMode), otherwise
// the compiled defaults. The context's device-mode pointer is the same afterwards; the caller owns
// the result (FreeMemory). Null for a null context or when the buffer cannot be allocated.
DriverDevMode* CreateContextDevMode(PrinterContext* context, uint16_t kind);

// Rebuilds the context's current device mode from the model's defaults: items, driver version,
// public-field checks, private defaults and state flags, then the help-file languages.
void BuildDefaultDevMode(PrinterContext* context);
// Stamps the header and sets every setting to its compiled default (tdmPresetNo as that default
// minus 119; the font-list settings are skipped), the languages and the user-interface font faces.
void ResetItemsToCompiledDefaults(PrinterContext* context);
// Every setting of the ExtendedItemSection (ids from 639) gets its compiled default, then the
// driver version.
void ResetExtendedItemsToDefaults(PrinterContext* context);
// wdmDriverVersion (setting 1084) := the ModelRecord's FileVersion text.
void SetDriverVersionItem(PrinterContext* context);
// DefaultUnusedItems (mode 1), SyncDerivedItems (type 1) and InitCrossDriverBlock.
void SetPrivateDefaults(DriverDevMode* devmode, PrinterContext* context);
// Writes the compiled default of the setting through WriteItemOptionValue.
void ResetItemToDefault(PrinterContext* context, SettingItem* item);

// Copies the printer's stored default over the context's device mode when its dmSize,
// dmDriverExtra and dmDriverVersion are non-zero and equal the context's, its sizes are this
// driver's and IsValidPrivateDevMode accepts it. The copy's section starts are replaced by this
// driver's and its measured state bytes re-measured. 1 when it adopted, else 0.
int AdoptPrinterDefaultDevMode(PrinterContext* context);

// For setting ids 35-612 in order: the stored value is checked (CheckAndRepairItemValue); when the
// model cannot name the setting (result 2) the id's handler, if any, is called. Works on devmode
// (the context's current one when null). mode 1 while defaulting, 2 after a merge.
void RunItemHandlerTable(PrinterContext* context, DriverDevMode* devmode, int mode);
void DefaultUnusedItems(DriverDevMode* devmode, PrinterContext* context, int mode);

}  // namespace tavl
