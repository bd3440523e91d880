// Defaults and checks of the 34 public DEVMODEW fields of a device mode (settings 1-34).
#pragma once

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// type 1: ValidatePublicFields; type 2: the compiled defaults, the printer's stored default, then
// ValidatePublicFields; any other type: SetPublicFieldDefaults on devmode.
void PrepareDevModeFields(DriverDevMode* devmode, int type, PrinterContext* context);
// Runs the check of each public field in field order on the context's current device mode: a value
// the model does not offer is replaced by the field's default, and dmFields follows what stays.
// mode is passed along and not used.
void ValidatePublicFields(int mode, PrinterContext* context);
// Runs the default of each public field in field order on devmode.
void SetPublicFieldDefaults(DriverDevMode* devmode, PrinterContext* context);

}  // namespace tavl
