// The printer-level settings kept across the maintenance dialog's Refresh: taken when the device is
// asked again, written back when the dialog has closed.
#pragma once

namespace tavl {

struct PrinterContext;
struct PresetModuleState;

// Takes the option value of every printer-level setting, replacing what was kept.
void KeepPrinterItems(PrinterContext* context, PresetModuleState* state);
// Writes the kept values back and forgets them; false when nothing was kept.
bool RestoreKeptPrinterItems(PrinterContext* context, PresetModuleState* state);
// Forgets the kept values without writing them.
void ForgetKeptPrinterItems(PresetModuleState* state);

}  // namespace tavl
