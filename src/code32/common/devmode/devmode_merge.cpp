// Merging a caller's device mode into a context, and re-deriving the settings that follow it.

#include "common/devmode/devmode_merge.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "common/availability/model_switches.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_conversion.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_steps.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/merge_steps.h"
#include "common/job_control/job_control.h"
#include "common/library_variant/library_variant.h"
#include "common/devmode/public_field_validators.h"
#include "common/devmode/setting_handlers.h"
#include "common/devmode/public_field_merge.h"
#include "common/model_tables/build_switches.h"
#include "common/model_tables/model_option_rules.h"
#include "common/rules/action_list.h"
#include "common/rules/rules_steps.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/registry_values.h"
#include "common/system/spooler_queries.h"

namespace tavl {
namespace {

// Settings the merge reads or writes by id.

// Feature notifications of the merge.
constexpr uint32_t kNotifyPublicFieldsApplied = 36;
constexpr uint32_t kNotifyMerged = 52;
constexpr uint32_t kNotifyDerived = 53;
constexpr uint16_t kActionPublicFieldsApplied = 124;

// The job values a prompting merge imports from the job-control library.
constexpr uint32_t kPromptJobValues = 0x389F;

constexpr uint32_t kReloadFlags = kMergeUserPrompt | kMergeRendererDocument | kMergeApplicationApi |
                                  kMergeDeviceSheets | kMergeFormCheck;
constexpr uint32_t kRulesFlags = kReloadFlags | kMergeCapabilities | kMergeSettingsFile;

// Bits 0-1 of the word at 1020: the notification support the machine reports.
constexpr uint32_t kKeptSupportBits = 0x3;

// A document's own choices that the settings INI also keeps for the printer: each document save
// stores them there, so reading them back over the device mode being merged would give every
// application's document the choice of the last sheet closed with OK.
constexpr uint16_t kDocumentChoicesKeptOverStores[] = {kSettingPrnMethod, kSettingApiUseFlag};

// State bytes that describe the current call and machine: kept from the context.
constexpr uint16_t kKeptStateBytes[] = {
    devmode::kStateUserDefault,  devmode::kStateOsKind,       devmode::kStateBatchInstall,
    devmode::kStateSetupUserCode, devmode::kStateDeviceConfigValid, devmode::kStateNoPermission,
    devmode::kStateRemotePrinter, devmode::kStateDeviceSheet, devmode::kStateTerminalServer,
    devmode::kStateAdministrator, devmode::kStateBidiFunc,
};

// The context's fields that a merge keeps, read before the private part is replaced.
struct KeptFields {
    uint8_t stateBytes[sizeof kKeptStateBytes / sizeof kKeptStateBytes[0]];
    uint32_t frontFunc;
    uint32_t supportBits;

    explicit KeptFields(const DriverDevMode* own) {
        for (size_t i = 0; i < sizeof kKeptStateBytes / sizeof kKeptStateBytes[0]; ++i) {
            stateBytes[i] = DmReadU8(own, kKeptStateBytes[i]);
        }
        frontFunc = DmReadU32(own, devmode::kFrontFunc) & 0xFF;
        supportBits = DmReadU32(own, devmode::kSupportFunc2Bits) & kKeptSupportBits;
    }
    void WriteBack(DriverDevMode* own) const {
        for (size_t i = 0; i < sizeof kKeptStateBytes / sizeof kKeptStateBytes[0]; ++i) {
            DmWriteU8(own, kKeptStateBytes[i], stateBytes[i]);
        }
        DmWriteU32(own, devmode::kFrontFunc, frontFunc);
        const uint32_t word = DmReadU32(own, devmode::kSupportFunc2Bits);
        DmWriteU32(own, devmode::kSupportFunc2Bits, (word & ~kKeptSupportBits) | supportBits);
    }
};

DEVMODEW* Public(DriverDevMode* devmode) { return GetPublicDevMode(devmode); }
const DEVMODEW* Public(const DriverDevMode* devmode) { return GetPublicDevMode(devmode); }

bool InList(LONG_PTR value, std::initializer_list<LONG_PTR> list) {
    for (LONG_PTR member : list) {
        if (member == value) return true;
    }
    return false;
}

// The duplex type that matches dmDuplex and the orientation: long-edge binding kinds when the
// binding runs along the long edge of the sheet as printed, short-edge kinds otherwise.
LONG_PTR DuplexTypeFor(LONG_PTR type, bool longEdge) {
    if (longEdge) {
        if (InList(type, {1, 17, 20})) return type;
        if (InList(type, {18, 19})) return 17;
        if (InList(type, {21, 22})) return 20;
        return 1;
    }
    if (InList(type, {2, 3, 18, 19, 21, 22})) return type;
    if (type == 17) return 19;
    if (type == 20) return 22;
    return 3;
}

void ApplyDuplexToItems(const DEVMODEW* current, PrinterContext* context) {
    const LONG_PTR duplex = current->dmDuplex;
    if (duplex != DMDUP_VERTICAL && duplex != DMDUP_HORIZONTAL) {
        if (!GetCustomFunctionFlag(context, kSettingCustomFunc0)) SetItemValue(context, kSettingFuncSelectDuplex, 0);
        return;
    }
    const bool landscape = current->dmOrientation == DMORIENT_LANDSCAPE;
    const bool longEdge = (duplex == DMDUP_VERTICAL && landscape) || (duplex == DMDUP_HORIZONTAL && !landscape);
    if (GetItemValue(context, kSettingFuncSelectDuplex) != 0) {
        SetItemValue(context, kSettingDuplexType, DuplexTypeFor(GetItemValue(context, kSettingDuplexType), longEdge));
    } else {
        SetItemValue(context, kSettingFuncSelectDuplex, 1);
        SetItemValue(context, kSettingDuplexType, longEdge ? 1 : 3);
    }
}

bool HasLengthAndWidth(const DEVMODEW* devmode) {
    return (devmode->dmFields & DM_PAPERLENGTH) && (devmode->dmFields & DM_PAPERWIDTH) &&
           devmode->dmPaperLength > 0 && devmode->dmPaperWidth > 0;
}

void ApplySourcePaper(DriverDevMode* current, const DEVMODEW* in, uint32_t both, PrinterContext* context) {
    const DEVMODEW* cur = Public(current);
    const bool bothHavePaperSize = (cur->dmFields & DM_PAPERSIZE) && (in->dmFields & DM_PAPERSIZE);
    if ((both & DM_PAPERLENGTH) && (both & DM_PAPERWIDTH) && cur->dmPaperLength > 0 && cur->dmPaperWidth > 0 &&
        !bothHavePaperSize) {
        SetSourcePaperItemsFromDmSize(current, context);
    } else if (both & DM_PAPERSIZE) {
        ComputeSourcePaperGeometryUpright(cur->dmPaperSize, kSettingPaperSize, context, current);
    } else if (both & DM_ORIENTATION) {
        if (HasLengthAndWidth(cur) && !(cur->dmFields & DM_PAPERSIZE)) {
            SetSourcePaperItemsFromDmSize(current, context);
        } else if (cur->dmFields & DM_PAPERSIZE) {
            ComputeSourcePaperGeometryUpright(cur->dmPaperSize, kSettingPaperSize, context, current);
        }
    }
}

// tdmPresentUIMode, tdmBidiSupport and tdmServerClientMode from the current state.
void DeriveStateFlags(PrinterContext* context) {
    if (GetItemValue(context, kSettingUiModeChange) != 0) {
        SetDmUIModeChangeOn(context);
    } else {
        SetDmUIModeChangeOff(context);
    }
    if (IsBidiEnabled(context)) {
        SetDmBidiPortOn(context);
    } else {
        SetDmBidiPortOff(context);
    }
    if (IsRemotePrinter(context)) {
        SetDmRemotePrinterOn(context);
    } else {
        SetDmRemotePrinterOff(context);
    }
}

bool HasEmptyText(PrinterContext* context, uint16_t id) {
    WCHAR first[2] = {};
    return GetItemText(context, FindSettingItem(context, id), first, 2) != nullptr && first[0] == 0;
}

// The merge's final step without a request or a prompt: the custom size and the output paper.
void RefreshPaperGeometry(DriverDevMode* current, PrinterContext* context) {
    const LONG_PTR paper = GetItemValue(context, kSettingPaperSize);
    if (FindFreeSizePaper(context, paper)) {
        LoadAllFreeSizes(context);
        const int slot = GetFreeSizeSlot(context, paper);
        LoadCurrentFreeSize(context, paper, slot);
        ApplySourceFreeSizeRecord(context, slot);
    }
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context,
                                      current);
}

// Reloads the stored device-mode settings under the merged device mode, which keeps its own
// document choices.
void ReloadStoredSettings(PrinterContext* context) {
    LONG_PTR kept[std::size(kDocumentChoicesKeptOverStores)];
    for (size_t i = 0; i < std::size(kept); ++i) kept[i] = GetItemValue(context, kDocumentChoicesKeptOverStores[i]);
    LoadAllSettings(context->printer, context, kSectionDevMode, 0);
    for (size_t i = 0; i < std::size(kept); ++i) {
        const uint16_t id = kDocumentChoicesKeptOverStores[i];
        if (GetItemValue(context, id) != kept[i]) SetItemValue(context, id, kept[i]);
    }
}

// Takes the caller's device mode into the work copy; the caller's private part stays only when
// this driver wrote it for this model at a usable version (upgraded first when older).
void TakeInput(PrinterContext* context, DriverDevMode* own, const DriverDevMode* input, DriverDevMode* work) {
    ConvertForeignDevMode(Public(input), Public(work));
    int state = 2;
    if (IsValidPrivateDevMode(work)) {
        state = 0;
    } else if (IsValidPrivateDevModeAnyVersion(work)) {
        // A private part of this model at another version; one whose header names another private
        // size than the one it came with is not this driver's and is dropped.
        state = CheckDevModeVersion(Public(work));
    }
    if (state == 1) {
        const uint8_t noPermission = DmReadU8(own, devmode::kStateNoPermission);
        std::memcpy(own->bytes, work->bytes, GetFullDevModeSize());
        UpgradeDevModeVersion(Public(work), context);
        // The state bytes the driver measures itself are never the caller's.
        RemeasureDmStateFlags(context, noPermission);
        std::memcpy(work->bytes, own->bytes, GetFullDevModeSize());
    } else if (state == 2) {
        std::memcpy(GetPrivatePart(work), GetPrivatePart(own), GetPrivateDevModeSize());
    }
}

}  // namespace

int MergeInputDevMode(PrinterContext* context, const DriverDevMode* input, uint32_t flags) {
    const bool common = !GetLibraryVariant().mergeSkipsOutsideWork;
    if ((flags & (kMergeInBuffer | kMergeDocumentSheets)) == 0) return 1;
    DriverDevMode* own = GetContextDevMode(context);
    if (own == nullptr || context->workArea == nullptr) return 1;
    ContextWorkArea& work = *context->workArea;
    work.mergeFlags = flags;
    SetItemValue(context, kSettingCtrlWorkPrompt, (flags & kMergeUserPrompt) ? 1 : 0);

    DriverDevModeBlock copy = AllocDriverDevMode();
    if (!copy) return 0;
    std::memcpy(copy->bytes, own->bytes, GetFullDevModeSize());
    // A caller's device mode that is not structurally sound is merged as if none had been given.
    if (input && SoundCallerDevMode(Public(input))) TakeInput(context, own, input, copy.get());

    if (common && IsCommonBlockEnabled()) {
        ApplyCrossDriverRequest(context, copy.get());
        if (work.mergeFlags & kMergeCrossDriverRequest) flags |= kMergeCrossDriverRequest;
    }
    const KeptFields kept(own);
    std::memcpy(GetPrivatePart(own), GetPrivatePart(copy.get()), GetPrivateDevModeSize());
    kept.WriteBack(own);

    SetItemValue(context, kSettingTextBitmapSupport, GetImageItemDefault(context, kSettingTextBitmapSupport) != 0);
    if (GetImageItemDefault(context, kSettingCustomFunc1) != 0) {
        DmWriteU32(own, devmode::kHidden2FuncBits, (DmReadU32(own, devmode::kHidden2FuncBits) | 0x80u) & 0xFFFFu);
    }
    MergePublicFields(own, copy.get(), context);
    if (common) {
        if (IsAddOnInstalled(2)) {
            SetDmJobStackerInstalledOn(context);
        } else {
            SetDmJobStackerInstalledOff(context);
        }
        QueryUserCodeProvider(context);
        if (flags & kMergeUserPrompt) ImportJobControlItems(context, kPromptJobValues);
    }
    if (!(flags & kMergeSettingsFile) && (flags & kReloadFlags)) ReloadStoredSettings(context);
    LoadUserCodeDefaults(context);
    ApplyPublicFieldsToItems(own, copy.get(), context);
    NotifyFeatureModules(context, kNotifyMerged, &flags);
    SetItemValue(context, kSettingUiStart, 0);
    if (flags & kRulesFlags) RunAllItemActions(context);
    if ((work.mergeFlags & kMergeCrossDriverRequest) || (flags & kMergeUserPrompt)) {
        SyncDevModeAndItems(own, context, 2);
    } else {
        RefreshPaperGeometry(own, context);
    }
    return 1;
}

void ApplyPublicFieldsToItems(DriverDevMode* current, const DriverDevMode* input, PrinterContext* context) {
    if (current == nullptr || input == nullptr) return;
    const DEVMODEW* cur = Public(current);
    const DEVMODEW* in = Public(input);
    const uint32_t both = cur->dmFields & in->dmFields;
    if (both & DM_DUPLEX) ApplyDuplexToItems(cur, context);
    if (both & DM_MEDIATYPE) SetItemValue(context, kSettingMediaType, cur->dmMediaType & 0xFFFF);
    ReapplyCurrentStamp(context);
    ReapplyUserQuality(context);
    NotifyFeatureModules(context, kNotifyPublicFieldsApplied, nullptr);
    NotifyDevModeSync(context);
    RunFeatureModuleAction(context, kActionPublicFieldsApplied);
    const uint32_t flags = context->workArea ? context->workArea->mergeFlags : 0;
    if (!(flags & kMergeSettingsFile)) SyncResolutionFromPrintQuality(current, context);
    ApplySourcePaper(current, in, both, context);
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context,
                                      current);
    DeriveStateFlags(context);
    if (HasEmptyText(context, kSettingOther)) FillDefaultOtherInfo(context);
    SetItemValue(context, kSettingUiStart, 0);
    DefaultUnusedItems(current, context, 2);
}

void SyncDerivedItems(DriverDevMode* devmode, PrinterContext* context, int type) {
    if (devmode == nullptr || context == nullptr) return;
    SyncPrintQualityFromResolution(devmode, context);
    ComputeSourcePaperGeometryUpright(Public(devmode)->dmPaperSize, kSettingPaperSize, context, devmode);
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context,
                                      devmode);
    DeriveStateFlags(context);
    if (type == 1 || type == 3 || type == 4) FillDefaultOtherInfo(context);
    SetItemValue(context, kSettingUiStart, 0);
    NotifyFeatureModules(context, kNotifyDerived, nullptr);
}

void SyncDevModeAndItems(DriverDevMode* devmode, PrinterContext* context, int type) {
    SyncDerivedItems(devmode, context, type);
    SetDmDuplexFromItems(devmode, context);
    SetDmMediaTypeFromItem(devmode, context);
}

}  // namespace tavl
