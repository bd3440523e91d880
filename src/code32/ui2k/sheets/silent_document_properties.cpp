// The document properties without a sheet: the caller's device mode merged into the printer's
// settings and the result written to the caller's output device mode.
#include "ui2k/sheets/silent_document_properties.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/merge_steps.h"
#include "common/settings/font_list_handles.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/registry_values.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/sheets/entry_scopes.h"
#include "ui2k/apply/sheet_apply.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {

constexpr int kAddOnJobStacker = 2;
constexpr uint32_t kMergeSilent = DM_IN_BUFFER | 0x22000000;

// A context whose device mode is not this driver's full, valid one starts again from the defaults
// and the stored settings.
void RepairContextDevMode(PrinterContext* context) {
    const DEVMODEW* devmode = reinterpret_cast<const DEVMODEW*>(context->devMode->bytes);
    if (static_cast<uint32_t>(devmode->dmSize) + devmode->dmDriverExtra == GetFullDevModeSize() &&
        IsValidPrivateDevMode(context->devMode)) {
        return;
    }
    BuildDefaultDevMode(context);
    FreeFontItemBuffers(context);
    LoadAllSettingsWithBidi(context);
}

// The state flags of the caller and the system, as a document sheet sets them; the answers a merge
// may overwrite are returned so they can be set again.
struct RememberedState {
    bool jobStacker;
    BYTE providerUserCode;
};
RememberedState SetCallerState(PrinterContext* context, DWORD mode) {
    if (IsWindows2000BeforeSp4()) {
        SetDmUserDefaultOn(context);
        SetDmOsClassNew(context);
    } else {
        SetUserDefaultFlag(context, (mode & DM_USER_DEFAULT) ? 1 : 0);
        if (IsWindows2000OrLater()) {
            SetDmOsClassNew(context);
        } else {
            SetDmOsClassOld(context);
        }
    }
    SetNoPermissionFlag(context, (mode & DM_NOPERMISSION) ? 1 : 0);
    SetRemotePrinterFlag(context, IsRemotePrinter(context) ? 1 : 0);
    const bool jobStacker = IsAddOnInstalled(kAddOnJobStacker);
    SetJobStackerFlag(context, jobStacker ? 1 : 0);
    QueryUserCodeProvider(context);
    return {jobStacker, GetProviderUserCodeFlag(context)};
}

void RestoreRememberedState(PrinterContext* context, const RememberedState& state) {
    SetJobStackerFlag(context, state.jobStacker ? 1 : 0);
    const uint32_t provider = state.providerUserCode == 1 ? 1 : 0;
    SetProviderUserCodeFlag(context, provider);
    SetProviderUserCodeMirror(context, provider);
}

}  // namespace

LONG ApplyDocumentPropertiesSilently(DOCUMENTPROPERTYHEADER* header) {
    header->cbOut = GetFullDevModeSize();
    if (header->fMode == 0 || !header->pdmOut) return static_cast<LONG>(header->cbOut);

    const OwnedContext context(
        OpenPrinterContext(header->hPrinter, header->hPrinter, nullptr, kAccessDocumentPropertiesNoUi));
    if (!context || !context.Get()->modelImage) return -1;
    RepairContextDevMode(context.Get());
    // An input that is not structurally sound is treated as absent: neither merged nor the output's shape.
    const DEVMODEW* input = SoundCallerDevMode(header->pdmIn);
    ContextWorkArea& work = *context.Get()->workArea;
    work.inputDevMode = input;
    work.outputDevMode = header->pdmOut;
    work.documentMode = header->fMode;
    HandlePrinterRename(context.Get());
    const RememberedState state = SetCallerState(context.Get(), header->fMode);
    if ((header->fMode & DM_IN_BUFFER) && input) {
        if (!MergeInputDevMode(context.Get(), reinterpret_cast<const DriverDevMode*>(input),
                               header->fMode | kMergeSilent)) {
            return -1;
        }
        RestoreRememberedState(context.Get(), state);
    }
    if ((header->fMode & (DM_UPDATE | DM_COPY)) && !WriteOutputDevMode(context.Get())) return -1;
    return 1;
}

}  // namespace tavl
