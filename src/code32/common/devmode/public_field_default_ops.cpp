// The default operations of the public DEVMODEW fields.
#include "common/devmode/public_field_default_ops.h"

#include <cstdint>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/model_tables/model_record.h"

namespace tavl {
namespace {

// What a default does to the field's dmFields bit.
enum class FieldBit { Set, Clear, Keep };

// Keep matches neither test, so dmFields stays as it was. SetFromModel relies on this for its
// default arguments: a call that names no bit changes the value alone.
void ApplyBit(DEVMODEW* dm, uint32_t bit, FieldBit change) {
    if (change == FieldBit::Set) dm->dmFields |= bit;
    if (change == FieldBit::Clear) dm->dmFields &= ~bit;
}

// The ModelRecord's value of a field into the field, then its dmFields bit.
template <typename Field, typename Value>
void SetFromModel(DriverDevMode* devmode, PrinterContext* context, Field DEVMODEW::*field,
                  Value ModelRecord::*modelValue, uint32_t bit = 0, FieldBit change = FieldBit::Keep) {
    // A null context is turned into a null model here, so the single test below covers a missing
    // context as well as a context without a model.
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    if (!devmode || !model) return;
    DEVMODEW* dm = GetPublicDevMode(devmode);
    // The two member pointers pick the source and the target, so one body serves fields of
    // different widths. The cast converts to the field's own type without a range check, so the
    // ModelRecord must hold values that fit.
    dm->*field = static_cast<Field>(model->*modelValue);
    ApplyBit(dm, bit, change);
}

// Needs no model, so the steps built on it work with a null context too. The dmFields bit of the
// field is left alone.
template <typename Field>
void SetZero(DriverDevMode* devmode, Field DEVMODEW::*field) {
    if (devmode) GetPublicDevMode(devmode)->*field = 0;
}

}  // namespace

// Reads neither argument, so both may be null.
void NullStep(DriverDevMode*, PrinterContext*) {}

// The version fields have no bit in dmFields, so only the value is written.
void DefaultDmSpecVersion(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmSpecVersion, &ModelRecord::specVersion);
}
void DefaultDmDriverVersion(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmDriverVersion, &ModelRecord::driverVersion);
}
void DefaultDmSize(DriverDevMode* devmode, PrinterContext*) {
    // Comes from the layout and not from the model, so it is right even when the context has no
    // ModelRecord. dmSize is a WORD, hence the cast.
    if (devmode) GetPublicDevMode(devmode)->dmSize = static_cast<WORD>(GetPublicDevModeSize());
}
void DefaultDmDriverExtra(DriverDevMode* devmode, PrinterContext*) {
    // The extra size is what follows the public part: with a public part of 220 bytes and a whole
    // of 1500, the field becomes 1280. It has to agree with dmSize, since the private data is
    // found dmSize bytes from the start.
    if (devmode) GetPublicDevMode(devmode)->dmDriverExtra = static_cast<WORD>(GetFullDevModeSize() - GetPublicDevModeSize());
}
// Replaces the whole mask, not one bit. It has to run before the steps that set or clear their own
// bit, because running it later would throw their changes away.
void DefaultDmFields(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmFields, &ModelRecord::defaultFields);
}
// Sets DM_ORIENTATION whatever the model's default mask said, so the default orientation is
// announced along with its value.
void DefaultDmOrientation(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmOrientation, &ModelRecord::defaultOrientation, DM_ORIENTATION,
                 FieldBit::Set);
}
void DefaultDmPaperSize(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmPaperSize, &ModelRecord::defaultPaperSize, DM_PAPERSIZE, FieldBit::Set);
}
// The length is stored but its bit is cleared: an announced length would override dmPaperSize, and
// by default the paper code is to decide the sheet.
void DefaultDmPaperLength(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmPaperLength, &ModelRecord::defaultPaperLength, DM_PAPERLENGTH,
                 FieldBit::Clear);
}
// Handled like the length. The two bits are cleared together so that no half-given custom size is
// announced.
void DefaultDmPaperWidth(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmPaperWidth, &ModelRecord::defaultPaperWidth, DM_PAPERWIDTH,
                 FieldBit::Clear);
}
// No bit is named, so DM_SCALE stays as DefaultDmFields or an earlier step left it.
void DefaultDmScale(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmScale, &ModelRecord::defaultScale);
}
void DefaultDmCopies(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmCopies, &ModelRecord::defaultCopies, DM_COPIES, FieldBit::Set);
}
void DefaultDmDefaultSource(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmDefaultSource, &ModelRecord::defaultDefaultSource, DM_DEFAULTSOURCE,
                 FieldBit::Set);
}
void DefaultDmPrintQuality(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmPrintQuality, &ModelRecord::defaultPrintQuality, DM_PRINTQUALITY,
                 FieldBit::Set);
}
// Whether colour is announced is left to the mask already in dmFields; only the value changes
// here.
void DefaultDmColor(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmColor, &ModelRecord::defaultColor);
}
void DefaultDmDuplex(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmDuplex, &ModelRecord::defaultDuplex, DM_DUPLEX, FieldBit::Set);
}
// Writes the value without touching DM_YRESOLUTION, unlike DefaultDmPrintQuality, which announces
// its field.
void DefaultDmYResolution(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmYResolution, &ModelRecord::defaultYResolution);
}
void DefaultDmTTOption(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmTTOption, &ModelRecord::defaultTTOption, DM_TTOPTION, FieldBit::Set);
}
void DefaultDmCollate(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmCollate, &ModelRecord::defaultCollate);
}
// A model without a default form name leaves the field as it is.
void DefaultDmFormName(DriverDevMode* devmode, PrinterContext* context) {
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    // All three tests come before the first write, so a skipped step leaves both the name and its
    // bit untouched.
    if (!devmode || !model || !model->defaultFormName) return;
    DEVMODEW* dm = GetPublicDevMode(devmode);
    size_t i = 0;
    // Stopping at i + 1 keeps the last element free for the terminator: with CCHFORMNAME at 32, at
    // most 31 characters are copied and a longer name is cut.
    for (; i + 1 < CCHFORMNAME && model->defaultFormName[i]; ++i) dm->dmFormName[i] = model->defaultFormName[i];
    // Zeroes the rest of the array, which terminates the name and removes the tail of a longer
    // earlier one. For "A4" two characters are copied and 30 zeros follow.
    for (; i < CCHFORMNAME; ++i) dm->dmFormName[i] = 0;
    // The name is kept for reading but not announced, so the default paper is chosen by
    // dmPaperSize.
    dm->dmFields &= ~static_cast<DWORD>(DM_FORMNAME);
}
// From here to dmDisplayFrequency the fields describe a display, not a printer, so they are zeroed
// and no model value is looked up.
void DefaultDmLogPixels(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmLogPixels); }
void DefaultDmBitsPerPel(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmBitsPerPel); }
void DefaultDmPelsWidth(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmPelsWidth); }
void DefaultDmPelsHeight(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmPelsHeight); }
// In the Windows structure this member shares its storage with dmNup, so the zero clears that as
// well.
void DefaultDmDisplayFlags(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmDisplayFlags); }
void DefaultDmDisplayFrequency(DriverDevMode* devmode, PrinterContext*) {
    SetZero(devmode, &DEVMODEW::dmDisplayFrequency);
}
// This field and the three after it take the model's value and leave their dmFields bits as they
// are.
void DefaultDmICMMethod(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmICMMethod, &ModelRecord::defaultICMMethod);
}
void DefaultDmICMIntent(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmICMIntent, &ModelRecord::defaultICMIntent);
}
void DefaultDmMediaType(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmMediaType, &ModelRecord::defaultMediaType);
}
void DefaultDmDitherType(DriverDevMode* devmode, PrinterContext* context) {
    SetFromModel(devmode, context, &DEVMODEW::dmDitherType, &ModelRecord::defaultDitherType);
}
void DefaultDmPanningWidth(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmPanningWidth); }
void DefaultDmPanningHeight(DriverDevMode* devmode, PrinterContext*) { SetZero(devmode, &DEVMODEW::dmPanningHeight); }

}  // namespace tavl
