// The settings model's answers to DeviceCapabilities questions, by capability code.
#include "common/capabilities/device_capabilities.h"

#include "common/capabilities/capability_lists.h"
#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/devmode/devmode_layout.h"
#include "platform/devmode.h"

namespace tavl {
namespace {

constexpr uint16_t kSettingPaperSize = 8;
constexpr uint16_t kSettingDefaultSource = 13;
constexpr uint16_t kSettingStapleType = 121;

struct CapabilityRow {
    WORD code;
    LONG (*answer)(PrinterContext* context, void* output);
};

constexpr CapabilityRow kCapabilityRows[] = {
    {DC_PAPERS, [](PrinterContext* c, void* out) -> LONG { return GetDevCapsPapers(c, static_cast<WORD*>(out), kSettingPaperSize); }},
    {DC_PAPERSIZE, [](PrinterContext* c, void* out) -> LONG { return GetDevCapsPaperSizes(c, static_cast<POINT*>(out), kSettingPaperSize); }},
    {DC_MINEXTENT, [](PrinterContext* c, void* out) { return GetDevCapsMinExtent(c, static_cast<POINTS*>(out), kExtentMinimum); }},
    {DC_MAXEXTENT, [](PrinterContext* c, void* out) { return GetDevCapsMaxExtent(c, static_cast<POINTS*>(out), kExtentMaximum); }},
    {DC_BINS, [](PrinterContext* c, void* out) -> LONG { return GetDevCapsBins(c, static_cast<WORD*>(out), kSettingDefaultSource); }},
    {DC_BINNAMES, [](PrinterContext* c, void* out) -> LONG { return GetDevCapsBinNames(c, static_cast<WCHAR*>(out), kBinNameChars, kSettingDefaultSource); }},
    {DC_ENUMRESOLUTIONS, [](PrinterContext* c, void* out) -> LONG { return GetDevCapsResolutions(c, static_cast<int32_t*>(out)); }},
    {DC_PAPERNAMES, [](PrinterContext* c, void* out) -> LONG { return GetDevCapsPaperNames(c, static_cast<WCHAR*>(out), kPaperNameChars, kSettingPaperSize); }},
    {DC_ORIENTATION, [](PrinterContext* c, void*) { return GetDevCapsOrientation(c); }},
    {DC_STAPLE, [](PrinterContext* c, void*) -> LONG { return HasCapabilityValues(c, kSettingStapleType) ? 1 : 0; }},
    {DC_COLORDEVICE, [](PrinterContext* c, void*) -> LONG { return IsColorDevice(GetContextDevMode(c)); }},
};

}  // namespace

LONG QueryDeviceCapability(PrinterContext* context, WORD code, void* output) {
    if (!context) return -1;
    for (const CapabilityRow& row : kCapabilityRows) {
        if (row.code == code) return row.answer(context, output);
    }
    return -1;
}

}  // namespace tavl
