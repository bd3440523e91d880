// The settings model's answers to DeviceCapabilities questions, by capability code.
#include "common/capabilities/device_capabilities.h"

#include "common/capabilities/capability_lists.h"
#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// These adapters give every answer the same signature for the table and fix the setting and output
// type. A null output passes through, so the list answers only count.
LONG Papers(PrinterContext* c, void* out) { return GetDevCapsPapers(c, static_cast<WORD*>(out), kSettingPaperSize); }
LONG PaperSizes(PrinterContext* c, void* out) {
    return GetDevCapsPaperSizes(c, static_cast<POINT*>(out), kSettingPaperSize);
}
LONG MinExtent(PrinterContext* c, void* out) { return GetDevCapsMinExtent(c, static_cast<POINTS*>(out), kExtentMinimum); }
LONG MaxExtent(PrinterContext* c, void* out) { return GetDevCapsMaxExtent(c, static_cast<POINTS*>(out), kExtentMaximum); }
LONG Bins(PrinterContext* c, void* out) { return GetDevCapsBins(c, static_cast<WORD*>(out), kSettingDefaultSource); }
LONG BinNames(PrinterContext* c, void* out) {
    // The entry width is fixed here, so the output needs room for 24 characters per counted bin.
    return GetDevCapsBinNames(c, static_cast<WCHAR*>(out), kBinNameChars, kSettingDefaultSource);
}
LONG Resolutions(PrinterContext* c, void* out) { return GetDevCapsResolutions(c, static_cast<int32_t*>(out)); }
LONG PaperNames(PrinterContext* c, void* out) {
    return GetDevCapsPaperNames(c, static_cast<WCHAR*>(out), kPaperNameChars, kSettingPaperSize);
}
LONG Orientation(PrinterContext* c, void*) { return GetDevCapsOrientation(c); }
// May run trial sets, which change the context's device mode for the duration of the call and then
// put it back.
LONG Staple(PrinterContext* c, void*) { return HasCapabilityValues(c, kSettingStapleType) ? 1 : 0; }
LONG ColorDevice(PrinterContext* c, void*) { return IsColorDevice(GetContextDevMode(c)); }

struct CapabilityRow {
    WORD code;
    LONG (*answer)(PrinterContext* context, void* output);
};

// Maps each answered code to its adapter. A new code needs a row here, and its adapter must accept
// a null output.
constexpr CapabilityRow kCapabilityRows[] = {
    {DC_PAPERS, Papers},
    {DC_PAPERSIZE, PaperSizes},
    {DC_MINEXTENT, MinExtent},
    {DC_MAXEXTENT, MaxExtent},
    {DC_BINS, Bins},
    {DC_BINNAMES, BinNames},
    {DC_ENUMRESOLUTIONS, Resolutions},
    {DC_PAPERNAMES, PaperNames},
    {DC_ORIENTATION, Orientation},
    {DC_STAPLE, Staple},
    {DC_COLORDEVICE, ColorDevice},
};

}  // namespace

// A result of -1 can mean a null context, a code without a row, or a list the model does not
// offer; callers cannot tell these apart. For a list such as DC_PAPERS, a first call with null
// output gives the count to allocate for, and a second call fills the buffer.
LONG QueryDeviceCapability(PrinterContext* context, WORD code, void* output) {
    if (!context) return -1;
    for (const CapabilityRow& row : kCapabilityRows) {
        if (row.code == code) return row.answer(context, output);
    }
    return -1;
}

}  // namespace tavl
