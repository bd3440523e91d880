// DrvDeviceCapabilities: which worker answers each capability code, and how much of the printer
// it needs (nothing, the context template, the printer, or a context with the caller's settings).
#include "ui2k/device_capabilities_dispatch.h"

#include <cstring>

#include "common/availability/model_switches.h"
#include "common/base/memory.h"
#include "common/base/owned_handles.h"
#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_capabilities.h"
#include "common/capabilities/device_limits.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/context_template.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/spooler_queries.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"
#include "ui2k/capability_codes.h"
#include "ui2k/sheets/entry_scopes.h"
#include "ui2k/media_ready.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {

constexpr uint32_t kMergeForCapabilities = 0x1000008;
constexpr size_t kPersonalityBytes = 64;
constexpr size_t kPathBufferChars = 260;
constexpr char16_t kPersonality[] = u"TAVL";
constexpr char16_t kDuplexValueName[] = u"Duplex";  // the INI key of tdmSourceOptionTypeDuplex (10014)

// How much of the printer a code's worker needs.
enum class Needs {
    Nothing,          // a fixed answer or the model's static record
    Printer,          // the printer handle only
    Context,          // a context holding the caller's settings
    UnmergedContext,  // a context holding the printer's settings
};

struct CapabilityCall {
    HANDLE printer;
    PrinterContext* context;  // the open context (Context kinds), else the template
    void* output;
};

using Answer = LONG (*)(const CapabilityCall& call);

const ModelRecord& Model() { return *GetTemplateModelRecord(); }

LONG Unsupported(const CapabilityCall&) { return -1; }
LONG Zero(const CapabilityCall&) { return 0; }
LONG One(const CapabilityCall&) { return 1; }
// The codes the settings model answers by itself.
LONG ModelCapability(const CapabilityCall& call, WORD code) { return QueryDeviceCapability(call.context, code, call.output); }
template <WORD kCode>
LONG FromModel(const CapabilityCall& call) {
    return ModelCapability(call, kCode);
}

LONG Fields(const CapabilityCall& call) {
    return static_cast<LONG>(reinterpret_cast<const DEVMODEW*>(GetContextDevMode(call.context)->bytes)->dmFields);
}
LONG MinimumExtent(const CapabilityCall& call) {
    return GetDevCapsMinExtent(call.context, static_cast<POINTS*>(call.output), kExtentMinimum);
}
LONG MaximumExtent(const CapabilityCall& call) {
    return GetDevCapsMaxExtent(call.context, static_cast<POINTS*>(call.output), kExtentMaximum);
}
LONG Orientation(const CapabilityCall& call) { return GetDevCapsOrientation(call.context); }
LONG PublicSize(const CapabilityCall&) { return static_cast<LONG>(sizeof(DEVMODEW)); }
LONG ExtraSize(const CapabilityCall&) { return static_cast<LONG>(GetFullDevModeSize() - sizeof(DEVMODEW)); }
LONG SpecVersion(const CapabilityCall&) { return Model().specVersion; }
LONG DriverVersion(const CapabilityCall&) { return Model().driverVersion; }
LONG Copies(const CapabilityCall&) { return Model().maximumCopies; }

LONG Duplex(const CapabilityCall& call) {
    DWORD value = 0;
    if (!ReadPrinterDataValue(call.printer, &value, sizeof value, kDuplexValueName)) return -1;
    return value != 0 ? 1 : 0;
}

LONG TrueType(const CapabilityCall& call) {
    return (GetItemValue(call.context, kSettingFrontFunc) & 1) ? (DCTT_BITMAP | DCTT_SUBDEV) : DCTT_BITMAP;
}

LONG Collate(const CapabilityCall& call) { return IsCollateAvailable(call.context) ? 1 : 0; }

// The count is answered without an output; with one, "TAVL" as UTF-16 in a zeroed 64-byte entry.
LONG Personality(const CapabilityCall& call) {
    if (call.output) {
        std::memset(call.output, 0, kPersonalityBytes);
        std::memcpy(call.output, kPersonality, sizeof kPersonality - sizeof kPersonality[0]);
    }
    return 1;
}

// Pages per minute: "PPM" in the driver's section of the model INI.
LONG PrintRate(const CapabilityCall& call) {
    const MemoryBlock<WCHAR[]> modelIni = AllocArrayBlock<WCHAR>(kPathBufferChars);
    const MemoryBlock<WCHAR[]> driverName = AllocArrayBlock<WCHAR>(kPathBufferChars);
    if (!modelIni || !driverName) return 0;
    CopyModelIniPath(call.printer, modelIni.get());
    CopyDriverName(call.printer, driverName.get());
    return ReadIniInt(driverName.get(), u"PPM", 0, modelIni.get());
}

LONG MediaReady(const CapabilityCall& call) { return ListReadyMedia(call.context, static_cast<WCHAR*>(call.output)); }

// From the printer's stored default device mode, copied into a buffer of the full size.
LONG ColorDevice(const CapabilityCall& call) {
    const MemoryBlock<PRINTER_INFO_2W> info(reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(call.printer, 2)));
    if (!info || !info->pDevMode) return -1;
    const DriverDevModeBlock copy = AllocDriverDevMode();
    if (!copy) return -1;
    const DEVMODEW* stored = info->pDevMode;
    const size_t storedBytes = static_cast<size_t>(stored->dmSize) + stored->dmDriverExtra;
    std::memcpy(copy->bytes, stored, storedBytes < GetFullDevModeSize() ? storedBytes : GetFullDevModeSize());
    return IsColorDevice(copy.get());
}

struct CapabilityRow {
    WORD code;
    Needs needs;
    Answer answer;
};

// One row per code DrvDeviceCapabilities answers; any other code is unsupported.
constexpr CapabilityRow kCapabilityRows[] = {
    {DC_FIELDS, Needs::Context, Fields},
    {DC_PAPERS, Needs::Context, FromModel<DC_PAPERS>},
    {DC_PAPERSIZE, Needs::Context, FromModel<DC_PAPERSIZE>},
    {DC_MINEXTENT, Needs::Nothing, MinimumExtent},
    {DC_MAXEXTENT, Needs::Nothing, MaximumExtent},
    {DC_BINS, Needs::Context, FromModel<DC_BINS>},
    {DC_DUPLEX, Needs::Printer, Duplex},
    {DC_SIZE, Needs::Nothing, PublicSize},
    {DC_EXTRA, Needs::Nothing, ExtraSize},
    {DC_VERSION, Needs::Nothing, SpecVersion},
    {DC_DRIVER, Needs::Nothing, DriverVersion},
    {DC_BINNAMES, Needs::Context, FromModel<DC_BINNAMES>},
    {DC_ENUMRESOLUTIONS, Needs::Context, FromModel<DC_ENUMRESOLUTIONS>},
    {DC_FILEDEPENDENCIES, Needs::Nothing, Zero},
    {DC_TRUETYPE, Needs::UnmergedContext, TrueType},
    {DC_PAPERNAMES, Needs::Context, FromModel<DC_PAPERNAMES>},
    {DC_ORIENTATION, Needs::Nothing, Orientation},
    {DC_COPIES, Needs::Nothing, Copies},
    {DC_BINADJUST, Needs::Nothing, Unsupported},
    {DC_EMF_COMPLIANT, Needs::Nothing, Unsupported},
    {DC_DATATYPE_PRODUCED, Needs::UnmergedContext, Unsupported},
    {DC_COLLATE, Needs::Context, Collate},
    {DC_PERSONALITY, Needs::Nothing, Personality},
    {DC_PRINTRATE, Needs::Printer, PrintRate},
    {DC_PRINTRATEUNIT, Needs::Nothing, One},
    {DC_MEDIAREADY, Needs::Context, MediaReady},
    {DC_STAPLE, Needs::Context, FromModel<DC_STAPLE>},
    {DC_PRINTRATEPPM, Needs::Printer, PrintRate},
    {DC_COLORDEVICE, Needs::Printer, ColorDevice},
    {DC_NUP, Needs::Nothing, Zero},
};

const CapabilityRow* FindRow(WORD code) {
    for (const CapabilityRow& row : kCapabilityRows) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// A context query: the printer must be ready, and (unless the row says otherwise) the caller's
// device mode is merged into the context first.
LONG AnswerWithContext(const CapabilityRow& row, HANDLE printer, void* output, const DEVMODEW* devmode) {
    if (CheckInstallState(printer) != 1) return -1;
    const OwnedContext context(OpenPrinterContext(printer, printer, nullptr, kAccessDeviceCapabilities));
    if (!context) return -1;
    if (row.needs == Needs::Context &&
        !MergeInputDevMode(context.Get(), reinterpret_cast<const DriverDevMode*>(devmode), kMergeForCapabilities)) {
        return -1;
    }
    return row.answer({printer, context.Get(), output});
}

}  // namespace

LONG DeviceCapabilitiesDispatch(HANDLE printer, const WCHAR*, WORD code, void* output, const DEVMODEW* devmode) {
    const CapabilityRow* row = FindRow(code);
    if (!row) return -1;
    switch (row->needs) {
    case Needs::Nothing:
    case Needs::Printer:
        return row->answer({printer, const_cast<PrinterContext*>(&GetContextTemplate()), output});
    case Needs::Context:
    case Needs::UnmergedContext:
        return AnswerWithContext(*row, printer, output, devmode);
    }
    return -1;
}

}  // namespace tavl
