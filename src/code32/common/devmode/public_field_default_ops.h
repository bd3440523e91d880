// The default operation of each public DEVMODEW field: the ModelRecord's value, with the dmFields
// bit set, cleared or left as the field's row says.
#pragma once

namespace tavl {

// Declares one default step per public DEVMODEW field, all with the signature of PublicFieldStep
// so that they can be held and called through one pointer type. Some steps copy a value from the
// context's ModelRecord and do nothing without one; the size steps and the steps that write zero
// never read the context. The steps share the device mode's dmFields: DefaultDmFields replaces the
// whole mask, so it has to run before the steps that set or clear a single bit.
struct DriverDevMode;
struct PrinterContext;

// One step over one public field; does nothing for a null device mode.
using PublicFieldStep = void (*)(DriverDevMode* devmode, PrinterContext* context);

// The step of a field with nothing to do.
void NullStep(DriverDevMode* devmode, PrinterContext* context);

void DefaultDmSpecVersion(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDriverVersion(DriverDevMode* devmode, PrinterContext* context);
// Computed from the device mode layout, as is dmDriverExtra, so a null context is fine for both.
void DefaultDmSize(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDriverExtra(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmFields(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmOrientation(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPaperSize(DriverDevMode* devmode, PrinterContext* context);
// Stores the value but clears its bit, as the width step does, so that the paper code decides the
// sheet.
void DefaultDmPaperLength(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPaperWidth(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmScale(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmCopies(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDefaultSource(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPrintQuality(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmColor(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDuplex(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmYResolution(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmTTOption(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmCollate(DriverDevMode* devmode, PrinterContext* context);
// Also clears its bit, and cuts a name that does not fit the field.
void DefaultDmFormName(DriverDevMode* devmode, PrinterContext* context);
// Writes zero and leaves dmFields alone, like the other display fields below.
void DefaultDmLogPixels(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmBitsPerPel(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPelsWidth(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPelsHeight(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDisplayFlags(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDisplayFrequency(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmICMMethod(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmICMIntent(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmMediaType(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmDitherType(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPanningWidth(DriverDevMode* devmode, PrinterContext* context);
void DefaultDmPanningHeight(DriverDevMode* devmode, PrinterContext* context);

}  // namespace tavl
