// The device-mode requests and the quality copy of the application API.
#include "exclude/api_devmode.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/availability/print_notification.h"
#include "common/base/memory.h"
#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_cache.h"
#include "common/context/printer_context.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/devmode_steps.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/paper_geometry.h"
#include "common/devmode/resolution_items.h"
#include "common/capabilities/device_limits.h"
#include "common/computed/dot_limits.h"
#include "common/model_image/model_image_layout.h"
#include "common/rules/rules_items.h"
#include "common/model_tables/model_record.h"
#include "common/module_ini/regional_defaults.h"
#include "common/paper/paper_size_sync.h"
#include "common/preset_install/preset_refresh.h"
#include "common/rules/action_list.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/change_flags.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/system_tests.h"
#include "exclude/api_support.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/job_control_access.h"
#include "platform/spooler/devmode.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

constexpr uint32_t kFlagStored = TAVLDRV_DM_STORED;
constexpr uint32_t kFlagDefault = TAVLDRV_DM_DEFAULT;
constexpr uint32_t kFlagCurrent = TAVLDRV_DM_CURRENT;
constexpr uint32_t kFlagValidate = TAVLDRV_DM_VALIDATE;
constexpr uint32_t kFlagQueryDevice = TAVLDRV_DM_QUERY_DEVICE;
constexpr uint32_t kFlagNotification = TAVLDRV_DM_NOTIFICATION;
constexpr uint32_t kFlagRefreshLists = TAVLDRV_DM_REFRESH_LISTS;
// The device mode handed out is the full one the public header names.
static_assert(devmode::kFullSize == TAVLDRV_DEVMODE_SIZE);
constexpr uint32_t kJobControlMask = 0x389F;
constexpr uint32_t kMergeFlags = 0x2220000A;
constexpr uint32_t kChangeGroupUiMode = 0x4000000;
// Either bit is enough: RestoreApiQualityData takes a row when its state has at least one of the
// two set.
constexpr uint16_t kQualityStateGroup = 0x30;

constexpr uint16_t kSettingUiModeChange = 36;
constexpr uint16_t kSettingPrintQuality = 14;
constexpr uint16_t kSettingMachineId = 35;
constexpr uint16_t kSettingResolutionW = 38;
constexpr uint16_t kSettingResolutionH = 39;
constexpr uint16_t kSettingResolutionBoth = 152;
constexpr uint16_t kSettingWorkPrompt = 925;
constexpr uint16_t kSettingPresetNo = 37;
constexpr uint16_t kSettingPaperSize = 8;
constexpr uint16_t kSettingCollate = 19;
constexpr uint16_t kSettingOutPaperSize = 46;
constexpr uint16_t kSettingMediaType = 54;
constexpr uint16_t kSettingSort = 61;
constexpr uint16_t kSettingMargin = 67;
constexpr uint16_t kSettingShiftDir = 95;
constexpr uint16_t kSettingAdjustMode = 128;
constexpr uint16_t kSettingUseUserMacro = 176;
constexpr uint16_t kSettingPrintMacro = 177;
constexpr uint16_t kSettingBalanceMacro = 178;
constexpr uint16_t kSettingUserPrintMacro = 179;
constexpr uint32_t kQualitySlotCode = 160;
constexpr LONG_PTR kFirstQualitySlot = 32;
constexpr LONG_PTR kLastQualitySlot = 39;
constexpr uint16_t kQualityPlaneSettings[] = {144, 145, 146, 147};
// From this API level on, a default device mode no longer re-reads the quality's planes.
constexpr int32_t kLevelQualityKeepsPlanes = 6;
// An id added here is cleared from handed-out copies as long as its field lies inside the
// context's device mode; StripDevModeSecrets skips fields stored elsewhere.
constexpr uint16_t kApiSecretSettings[] = {207, 208, 1028, 1029};

// {finishing switch, its type setting}: a type the model hides survives the merge.
struct FinishingPair {
    // The switch is tested through option 0 of its model item: when that option is hidden, the
    // paired type is saved before the merge and written back after it.
    uint16_t switchSetting;
    uint16_t typeSetting;
};
constexpr FinishingPair kFinishing[] = {{58, 94}, {63, 121}, {62, 120}, {78, 511}};

// Used by RefreshPaperItems and again after each remerge, because a merge can bring 1025 or 1026
// in anew. Other sizes stay as they are.
void NormalizeOutPaperSize(PrinterContext* context) {
    const LONG_PTR size = GetItemValue(context, kSettingOutPaperSize);
    if (size == 1025 || size == 1026) SetItemValue(context, kSettingOutPaperSize, 1024);
}

void SetDmOsClass(PrinterContext* context) {
    if (IsWindows2000OrLater()) {
        SetDmOsClassNew(context);
    } else {
        SetDmOsClassOld(context);
    }
}

// A user quality chosen by slot (32-39) brings its colour planes (144-147) back from its stored
// file, leaving every other setting as it was.
void ReapplyQualityPlanes(PrinterContext* context) {
    if (GetItemValue(context, kSettingUseUserMacro) != 1) return;
    const LONG_PTR slot = GetItemValue(context, kSettingUserPrintMacro);
    // Slot 35 becomes quality index 3. The API's own slot 160 falls outside the range, so its
    // planes are not re-read here.
    if (slot < kFirstQualitySlot || slot > kLastQualitySlot) return;
    // Applying a quality overwrites the current settings, so the device mode is pushed first. If
    // the push fails, nothing has been changed yet and the planes stay as they are.
    if (!PushDevMode(context)) return;
    ApplyQualityByIndex(context, static_cast<int>(slot - kFirstQualitySlot));
    // The planes must be read after the quality is applied and before the pop, which takes the
    // applied quality away again. The local array carries them across.
    LONG_PTR planes[std::size(kQualityPlaneSettings)] = {};
    for (size_t i = 0; i < std::size(kQualityPlaneSettings); ++i) {
        planes[i] = GetItemValue(context, kQualityPlaneSettings[i]);
    }
    PopDevMode(context, true);
    for (size_t i = 0; i < std::size(kQualityPlaneSettings); ++i) {
        SetItemValue(context, kQualityPlaneSettings[i], planes[i]);
    }
}

// Shared by the three builders and the validation. What is reset depends on the flags: a current
// request keeps its preset number and quality, a stored one loses both, and a validation loses
// only the preset number.
void ResetApiDevModeState(ApiSession* session, uint32_t flags) {
    PrinterContext* context = session->context;
    // GetApiDevMode and GetApiDevModeEx read this setting before calling down here and write it
    // back afterwards, so the zero holds only while the device mode is built.
    SetItemValue(context, kSettingUiModeChange, 0);
    SetDmUIModeChangeOff(context);
    ClearChangeFlags(context, kChangeGroupUiMode);
    if (!(flags & kFlagCurrent)) {
        SetItemValue(context, kSettingPresetNo, 255);
        if (flags & kFlagStored) {
            SetItemValue(context, kSettingUseUserMacro, 0);
            // The stored and default cases exclude each other: with the quality switched off here
            // there is no slot whose planes could be applied again.
            SetItemValue(context, kSettingUserPrintMacro, 0);
        } else if ((flags & kFlagDefault) && session->support.effectiveLevel < kLevelQualityKeepsPlanes) {
            ReapplyQualityPlanes(context);
        }
    }
    RefreshPaperItems(context, 1);
}

// A flag sent at too low a level is ignored without an error. At level 10 with both flags set, the
// notification is queried but the presets are not refreshed.
void RunOptionalSteps(ApiSession* session, uint32_t flags) {
    if ((flags & kFlagNotification) && session->support.effectiveLevel >= 10) QueryPrintNotification(session->context, 1);
    if ((flags & kFlagRefreshLists) && session->support.effectiveLevel >= 11) RefreshPresetsFromDefaults(session->context, 0);
}

void QueryDevice(PrinterContext* context) {
    // The cached answers are loaded only while valid, but the refresh runs either way and comes
    // second, so newer device data can replace what the cache supplied.
    if (IsBidiCacheValid(context)) LoadBidiCache(context);
    RefreshDeviceConfigQuiet(context);
}

// A device mode handed out names the printer it is for, as the spooler's do: the one rebuilt from the
// model's defaults, or adopted from a stored one without a name, would name none.
void NamePrinter(ApiSession* session) {
    DriverDevMode* devmode = GetContextDevMode(session->context);
    if (!devmode) return;
    DEVMODEW* publicPart = GetPublicDevMode(devmode);
    // The whole field is cleared first, so a shorter name leaves no tail of the old one and the
    // text always ends in a zero.
    std::fill(std::begin(publicPart->dmDeviceName), std::end(publicPart->dmDeviceName), WCHAR{0});
    // At most CCHDEVICENAME - 1 characters (31) are copied; a longer printer name is cut there.
    for (size_t i = 0; i + 1 < CCHDEVICENAME && session->printerName[i]; ++i) publicPart->dmDeviceName[i] = session->printerName[i];
}

// The name goes into the context's device mode even when buffer is null; such a request still
// rebuilds the context and returns the size. A buffer that is given must hold GetFullDevModeSize()
// bytes.
void HandOut(ApiSession* session, void* buffer) {
    NamePrinter(session);
    const DriverDevMode* devmode = GetContextDevMode(session->context);
    if (!buffer || !devmode) return;
    std::memcpy(buffer, devmode->bytes, GetFullDevModeSize());
    // Only the caller's copy loses the secrets. The context keeps them for its own use.
    StripDevModeSecrets(session->context, static_cast<uint8_t*>(buffer), GetFullDevModeSize());
}

// Starts from the default device mode and loads the settings over it. The closing remerge then
// takes the context's own values as input, so everything written in between passes through the
// merge too.
void BuildStored(ApiSession* session, uint32_t flags) {
    PrinterContext* context = session->context;
    BuildDefaultDevMode(context);
    SetDmOsClass(context);
    // This reset comes before the load, unlike in BuildDefault, so values that are loaded can
    // replace the preset number and quality switch written here.
    ResetApiDevModeState(session, flags);
    FreeFontItemBuffers(context);
    LoadAllSettingsWithBidi(context);
    if (flags & kFlagQueryDevice) QueryDevice(context);
    RunOptionalSteps(session, flags);
    LoadSettingGroups(context->printer, 1, context);
    LoadJobControlValues(context, kJobControlMask);
    ApplyLocaleDefaults(context);
    // The module's default paper replaces the paper loaded above. It has to be set before the
    // remerge to be part of what is merged.
    if (context->modelRecord && context->modelRecord->driverType == 1 && context->workArea) {
        SetItemValue(context, kSettingPaperSize, context->workArea->commonModule.defaultPaper);
    }
    RemergeDevModeKeepingFinishing(session, nullptr);
}

void BuildDefault(ApiSession* session, uint32_t flags) {
    PrinterContext* context = session->context;
    FreeFontItemBuffers(context);
    // The old device mode is freed only once its replacement exists; if creation fails, the
    // request goes on with the old one. Pointers into the old block are invalid after the swap.
    if (DriverDevMode* fresh = CreateContextDevMode(context, 0)) {
        FreeMemory(context->devMode);
        context->devMode = fresh;
    }
    LoadAllSettingsWithBidi(context);
    // Runs after the load because ReapplyQualityPlanes reads the quality switch and slot from the
    // loaded settings. It also gives the reset the last word over the loaded preset number.
    ResetApiDevModeState(session, flags);
    if (flags & kFlagQueryDevice) QueryDevice(context);
    RunOptionalSteps(session, flags);
    ResetShiftItemsWithoutRange(context);
    // With the margin switch off, this second reset overrides the one above for setting 96: it
    // ends at 0, not at the model's default.
    if (GetItemValue(context, kSettingMargin) == 0) ResetShiftItems(context);
    LoadJobControlValues(context, kJobControlMask);
    // Measured now, so the handed-out state flags say what holds for this caller.
    SetTerminalServerFlag(context, IsTerminalServerMode(context->printer) ? 1 : 0);
    SetAdministratorFlag(context, CheckAdministratorAccess() ? 1 : 0);
    RemergeDevModeKeepingFinishing(session, nullptr);
}

// The combined resolution setting (152) applies when the model's resolution item (38) is numeric.
bool IsNumericResolution(PrinterContext* context) {
    // A model without an active item 38 counts as not numeric, so BuildCurrent then leaves the
    // resolution actions out.
    const ImageRecord item = FindActiveImageItem(context, kSettingResolutionW);
    return item && (item.U16(image::item::kKind) & image::kind::kBlockMask) == image::kind::kNumeric;
}

// The actions of the combined resolution's model item, with the work prompt raised meanwhile.
void RunResolutionActions(PrinterContext* context) {
    SetItemValue(context, kSettingWorkPrompt, 1);
    const ImageRecord item = FindEffectiveImageItem(kSettingResolutionBoth, context);
    if (item) RunItemActions(item, context);
    // The prompt setting ends at 0 even when the model has no item for 152. Its earlier value is
    // not kept.
    SetItemValue(context, kSettingWorkPrompt, 0);
}

// More than a test: it syncs the print quality and recomputes source and output paper geometry in
// the context before comparing. Without a device mode there is nothing to measure and the page
// counts as fitting.
bool IsPageWithinDotLimits(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return true;
    SyncPrintQualityFromResolution(devmode, context);
    const DEVMODEW* publicPart = GetPublicDevMode(devmode);
    // Explicit dimensions count only when both field bits are set; with just one of them the
    // geometry comes from the paper size code. MergeApiDevMode sets both bits for a custom paper.
    if ((publicPart->dmFields & DM_PAPERLENGTH) && (publicPart->dmFields & DM_PAPERWIDTH)) {
        SetSourcePaperItemsFromDmSize(devmode, context);
    } else {
        ComputeSourcePaperGeometryUpright(publicPart->dmPaperSize, kSettingPaperSize, context, devmode);
    }
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context, devmode);
    // A page already at 600 is accepted whatever its size, so the limits never ask for a switch to
    // the resolution in use. The geometry above has been updated all the same.
    if (GetItemValue(context, kSettingPrintQuality) == 600) return true;
    return IsDestPaperWithinDotLimit(context) && IsSourcePaperWithinDotLimit(context);
}

// Machine 130 needs 600 dpi when the page does not fit its dot limits, or when it prints duplex with
// the memory of its model (160 with the CF unit, else 32) at the combined resolution 4.
bool NeedsResolution600(PrinterContext* context) {
    // Other machines leave here, before the limit test, so its geometry updates do not happen for
    // them.
    if (GetItemValue(context, kSettingMachineId) != 130) return false;
    const LONG_PTR memory =
        GetItemValue(context, 293) != 0 && GetItemValue(context, 10063) != 0 ? 160 : 32;
    if (!IsPageWithinDotLimits(context)) return true;
    // The memory must match exactly: with both 293 and 10063 non-zero, 10012 has to be 160, and a
    // value of 32 or 64 does not count.
    return HasDuplexUnit(context) && GetItemValue(context, 58) != 0 && GetItemValue(context, 10012) == memory &&
           GetItemValue(context, kSettingResolutionBoth) == 4;
}

// Works on the settings as they stand: no default is rebuilt and nothing is loaded from the store.
// The device query flag has no effect on this path.
void BuildCurrent(ApiSession* session, uint32_t flags) {
    PrinterContext* context = session->context;
    ResetApiDevModeState(session, flags);
    RunOptionalSteps(session, flags);
    if (IsNumericResolution(context)) RunResolutionActions(context);
    if (NeedsResolution600(context)) {
        // Width, height and the combined setting must change together, since each is read
        // separately. The combined value 3 also ends the duplex case of NeedsResolution600, which
        // needs 4.
        SetItemValue(context, kSettingResolutionW, 600);
        SetItemValue(context, kSettingResolutionH, 600);
        SetItemValue(context, kSettingResolutionBoth, 3);
        SyncDevModeAndItems(GetContextDevMode(context), context, 3);
    }
    RemergeDevModeKeepingFinishing(session, nullptr);
    // Saved after the remerge, so the quality file receives the merged values. Index 128 is slot
    // 160 minus the first slot 32, the same mapping that ReapplyQualityPlanes uses for slots 32 to
    // 39.
    if (GetItemValue(context, kSettingUseUserMacro) == 1 &&
        static_cast<uint32_t>(GetItemValue(context, kSettingUserPrintMacro)) == kQualitySlotCode) {
        SaveQualityByIndex(context, 128);
    }
}

}  // namespace

// Each secret is located by its address in the context's device mode, and that offset is then
// cleared in bytes. The copy must therefore have the same layout, and the context's device mode
// must not be replaced between copying and stripping.
void StripDevModeSecrets(PrinterContext* context, uint8_t* bytes, uint32_t size) {
    const DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode || !bytes) return;
    for (const uint16_t secret : kApiSecretSettings) {
        const SettingItem* item = FindSettingItem(context, secret);
        const BYTE* field = item ? GetItemAddress(context, item) : nullptr;
        // An item can keep its value outside the device mode. An address before its start, or an
        // offset at or past size below, means the copy does not contain that field.
        if (!field || field < devmode->bytes) continue;
        const size_t offset = static_cast<size_t>(field - devmode->bytes);
        if (offset >= size) continue;
        // The clearing stops at the end of the copy: a 16-byte field that starts 4 bytes before
        // the end has only those 4 bytes zeroed.
        std::memset(bytes + offset, 0, std::min<size_t>(GetTypeWordSize(item->typeWord), size - offset));
    }
}

void ResetShiftItemsWithoutRange(PrinterContext* context) {
    int32_t low = 0, high = 0;
    // Only the result matters here; the two limits are fetched because the call takes them and are
    // then dropped.
    if (GetShiftMarginLimits(context, nullptr, nullptr, &low, &high)) return;
    // The typed 96 is needed: a plain 96 is an int, and a braced list of mixed types would not
    // compile in this loop.
    for (const uint16_t setting : {kSettingShiftDir, uint16_t{96}}) {
        if (SettingItem* item = FindSettingItem(context, setting)) {
            WriteItemOptionValue(context, item, static_cast<LONG_PTR>(GetImageItemDefault(context, setting)));
        }
    }
}

void ResetShiftItems(PrinterContext* context) {
    if (SettingItem* item = FindSettingItem(context, kSettingShiftDir)) {
        WriteItemOptionValue(context, item, static_cast<LONG_PTR>(GetImageItemDefault(context, kSettingShiftDir)));
    }
    // Unlike the direction (95), which returns to the model's default, settings 96 to 102 go to
    // plain zero.
    for (uint16_t setting = 96; setting <= 102; ++setting) SetItemValue(context, setting, 0);
}

// The last step of each build, and in a validation both the first and the last. With a null
// devmode the context's own values are merged; otherwise the caller's are.
void RemergeDevModeKeepingFinishing(ApiSession* session, const void* devmode) {
    PrinterContext* context = session->context;
    LONG_PTR keptTypes[std::size(kFinishing)] = {};
    bool hidden[std::size(kFinishing)] = {};
    for (size_t i = 0; i < std::size(kFinishing); ++i) {
        const ImageRecord item = FindEffectiveImageItem(kFinishing[i].switchSetting, context);
        hidden[i] = item && IsOptionHidden(item, 0, context) == 1;
        if (hidden[i]) keptTypes[i] = GetItemValue(context, kFinishing[i].typeSetting);
    }
    // Adjust mode is off while the merge runs. It is put back only if it was exactly 1; another
    // value is never touched.
    const bool adjust = GetItemValue(context, kSettingAdjustMode) == 1;
    if (adjust) SetItemValue(context, kSettingAdjustMode, 0);
    DriverDevModeBlock caller = CopySoundCallerDevMode(static_cast<const DEVMODEW*>(devmode));
    MergeApiDevMode(context, caller.get());
    if (adjust) SetItemValue(context, kSettingAdjustMode, 1);
    // The merge can change what the model hides, so visibility is asked again. A type is restored
    // only if its switch was hidden both before and after; if it became visible, the merged type
    // stands.
    for (size_t i = 0; i < std::size(kFinishing); ++i) {
        if (!hidden[i]) continue;
        const ImageRecord item = FindEffectiveImageItem(kFinishing[i].switchSetting, context);
        if (item && IsOptionHidden(item, 0, context) == 1) SetItemValue(context, kFinishing[i].typeSetting, keptTypes[i]);
    }
    NormalizeOutPaperSize(context);
    // Collate follows sort and overrides what the merge produced: a sort value of 2 gives collate
    // 1, and 0 gives 0.
    SetItemValue(context, kSettingCollate, GetItemValue(context, kSettingSort) != 0 ? 1 : 0);
}

void RefreshPaperItems(PrinterContext* context, uint16_t mode) {
    if (mode != 1) {
        RunFeatureModuleAction(context, mode);
        return;
    }
    // The size must be folded before the sync, so that the geometry is derived from 1024 and not
    // from 1025 or 1026.
    NormalizeOutPaperSize(context);
    SyncPaperSizeItems(context, 1);
}

void MergeApiDevMode(PrinterContext* context, const DriverDevMode* source) {
    // The merge writes to the context's device mode, so its input is always a separate block, even
    // when that device mode is itself the source. Without memory for the block, neither the merge
    // nor the media actions run.
    DriverDevModeBlock copy = AllocDriverDevMode();
    if (!copy) return;
    if (source) {
        std::memcpy(copy->bytes, source->bytes, GetFullDevModeSize());
    } else if (DriverDevMode* own = GetContextDevMode(context)) {
        std::memcpy(copy->bytes, own->bytes, GetFullDevModeSize());
    }
    const DEVMODEW* input = GetPublicDevMode(copy.get());
    // Both field bits and two non-zero dimensions are required. A length of 2970 with a width of 0
    // is not a custom paper, and the merge's own result is then kept.
    const bool keepPaper = (input->dmFields & DM_PAPERLENGTH) && (input->dmFields & DM_PAPERWIDTH) &&
                           input->dmPaperLength != 0 && input->dmPaperWidth != 0;
    // Taken before the merge, which receives the copy as writable and may alter it.
    const short length = input->dmPaperLength;
    const short width = input->dmPaperWidth;
    MergeInputDevMode(context, copy.get(), kMergeFlags);
    if (keepPaper && GetContextDevMode(context)) {
        DEVMODEW* target = GetPublicDevMode(GetContextDevMode(context));
        // Clearing DM_PAPERSIZE while setting the other two makes the dimensions the valid
        // description of the paper instead of a size code.
        target->dmFields = (target->dmFields | DM_PAPERLENGTH | DM_PAPERWIDTH) & ~static_cast<DWORD>(DM_PAPERSIZE);
        target->dmPaperLength = length;
        target->dmPaperWidth = width;
    }
    const ImageRecord media = FindEffectiveImageItem(kSettingMediaType, context);
    // Runs last, so the media type's actions see the merged values.
    if (media) RunItemActions(media, context);
}

DriverDevModeBlock SaveDevModeCopy(PrinterContext* context) {
    const DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return {};
    DriverDevModeBlock copy = AllocDriverDevMode();
    if (copy) std::memcpy(copy->bytes, devmode->bytes, GetDevModeBufferSize());
    return copy;
}

// The copy is taken by value and ends with this call, applied or not. It must come from
// SaveDevModeCopy, because the whole buffer size is copied back.
void RestoreDevModeCopy(PrinterContext* context, DriverDevModeBlock copy, bool apply) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (copy && apply && devmode) std::memcpy(devmode->bytes, copy->bytes, GetDevModeBufferSize());
}

bool SetCustomPaperFromRequest(PrinterContext* context, const uint8_t* request, size_t size) {
    constexpr size_t kPaperAt = 4, kWidthAt = 8, kLengthAt = 12;
    DriverDevMode* devmode = GetContextDevMode(context);
    // The last field is two bytes at offset 12, so 14 bytes are the least accepted; 13 are refused
    // before anything is read.
    if (!request || size < kLengthAt + 2 || !devmode) return false;
    uint32_t paper = 0;
    int16_t width = 0, length = 0;
    // Copied bytewise because the request has no guaranteed alignment. The paper code is 4 bytes
    // wide, the dimensions are signed 2-byte values.
    std::memcpy(&paper, request + kPaperAt, 4);
    std::memcpy(&width, request + kWidthAt, 2);
    std::memcpy(&length, request + kLengthAt, 2);
    SetItemValue(context, kSettingPaperSize, static_cast<LONG_PTR>(paper));
    // The dimensions and field bits are written after the paper code, so they have the last word
    // over anything that setting the code changed.
    DEVMODEW* publicPart = GetPublicDevMode(devmode);
    publicPart->dmPaperWidth = width;
    publicPart->dmPaperLength = length;
    publicPart->dmFields = (publicPart->dmFields | DM_PAPERLENGTH | DM_PAPERWIDTH) & ~static_cast<DWORD>(DM_PAPERSIZE);
    return true;
}

LONG_PTR EnsureShiftItems(PrinterContext* context) {
    const LONG_PTR margin = GetItemValue(context, kSettingMargin);
    if (margin != 0) return margin;
    ResetShiftItems(context);
    return 0;
}

bool IsShiftStatusWithMargin(uint32_t statusId, PrinterContext* context) {
    return (statusId == 14 || statusId == 15) && GetItemValue(context, kSettingMargin) != 0;
}

bool IsApiQualityActive(PrinterContext* context) {
    // Any non-zero switch counts here, while ReapplyQualityPlanes and BuildCurrent ask for exactly
    // 1.
    return GetItemValue(context, kSettingUseUserMacro) != 0 &&
           static_cast<uint32_t>(GetItemValue(context, kSettingUserPrintMacro)) == kQualitySlotCode;
}

// Checks the session and printer, lets one builder rework the context, then copies the result out.
// A missing session or context gives -1 without a last error, as there is no usable session to
// record it in.
int GetApiDevMode(ApiSession* session, uint32_t flags, void* buffer) {
    if (!session || !session->context) return -1;
    const auto size = static_cast<int>(GetFullDevModeSize());
    ApiSpoolerPrinter printer(session);
    if (!printer) {
        SetApiLastError(session, kApiErrorGeneral);
        return -1;
    }
    const LONG_PTR uiMode = GetItemValue(session->context, kSettingUiModeChange);
    // The first match wins, stored before default before current, but the builder still receives
    // all the flags. With 5 (stored and current), BuildStored runs, yet ResetApiDevModeState sees
    // the current bit and leaves preset and quality alone.
    if (flags & kFlagStored) {
        BuildStored(session, flags);
    } else if (flags & kFlagDefault) {
        BuildDefault(session, flags);
    } else if (flags & kFlagCurrent) {
        BuildCurrent(session, flags);
    } else {
        SetApiLastError(session, kApiErrorNoKnownFlag);
        return -1;
    }
    // Restored before the refusal test, so the caller's value is back on both outcomes. A refusal
    // leaves the buffer unwritten, though the context has already been rebuilt.
    SetItemValue(session->context, kSettingUiModeChange, uiMode);
    // The stored settings could not all be read: the caller is told rather than handed defaults.
    if ((flags & (kFlagStored | kFlagDefault)) && RefuseWhileSettingsFileTooLarge(session)) return -1;
    HandOut(session, buffer);
    return size;
}

int GetApiDevModeEx(ApiSession* session, uint32_t flags, void* buffer, const void* devmode) {
    // In these requests the devmode argument is ignored.
    if (flags & (kFlagStored | kFlagDefault | kFlagCurrent)) return GetApiDevMode(session, flags, buffer);
    if (!session || !session->context) return -1;
    ApiSpoolerPrinter printer(session);
    if (!printer) {
        SetApiLastError(session, kApiErrorGeneral);
        return -1;
    }
    // Validation takes no companions: 8 combined with an optional flag is refused, as is 0.
    if (flags != kFlagValidate) {
        SetApiLastError(session, kApiErrorNoKnownFlag);
        return -1;
    }
    if (!devmode) {
        SetApiLastError(session, kApiErrorMissingArgument);
        return -1;
    }
    PrinterContext* context = session->context;
    const LONG_PTR uiMode = GetItemValue(context, kSettingUiModeChange);
    // The caller's device mode has to be merged first, so that the resets and job control values
    // below act on its settings. The second remerge then passes those changes through the model's
    // rules as well.
    RemergeDevModeKeepingFinishing(session, devmode);
    ResetApiDevModeState(session, kFlagValidate);
    ResetShiftItemsWithoutRange(context);
    if (GetItemValue(context, kSettingMargin) == 0) ResetShiftItems(context);
    LoadJobControlValues(context, kJobControlMask);
    RemergeDevModeKeepingFinishing(session, nullptr);
    SetItemValue(context, kSettingUiModeChange, uiMode);
    HandOut(session, buffer);
    return static_cast<int>(GetFullDevModeSize());
}

int SaveApiQualityData(ApiSession* session) {
    if (!session || !session->extension || !session->extension->savedQualityDevMode) return 0;
    const DriverDevMode* devmode = GetContextDevMode(session->context);
    if (!devmode) return 0;
    // Saves the whole buffer into the block the session extension already owns, replacing an
    // earlier save. RestoreApiQualityData later picks out only the quality's settings.
    std::memcpy(session->extension->savedQualityDevMode->bytes, devmode->bytes, GetDevModeBufferSize());
    return 1;
}

LONG_PTR DecodeStoredOptionValue(const SettingItem& item, const uint8_t* copy, uint32_t size) {
    const uint8_t section = GetTypeWordSection(item.typeWord);
    if (section == 0 || !copy) return 0;
    const uint16_t field = devmode::SectionOffsetField(section);
    // The section's 16-bit start offset must itself lie inside the copy before it is read.
    if (field + 2u > size) return 0;
    // The start is stored low byte first: bytes 0xDC 0x00 give 220, and an item offset of 10 then
    // puts the field at 230.
    size_t offset = static_cast<size_t>(copy[field] | copy[field + 1] << 8) + item.offset;
    int type = GetTypeWordValueType(item.typeWord);
    // Types 16 to 47 are single bits spread over four bytes. Type 29 gives fold 1, so the offset
    // moves one byte on and the type becomes 21, which is bit 5 of that byte.
    if (type >= 24 && type <= 47) {
        const int fold = (type - 16) / 8;  // 1, 2 or 3 bytes further
        offset += static_cast<size_t>(fold);
        type -= 8 * fold;
    }
    const auto within = [&](size_t bytes) { return offset + bytes <= size; };
    switch (type) {
        // Signedness follows the type: a byte 0xFF is -1 as type 1 but 255 as type 4 below. Types
        // 2 and 5 differ in the same way for two bytes.
        case 1: return within(1) ? static_cast<int8_t>(copy[offset]) : 0;
        case 2: return within(2) ? static_cast<int16_t>(copy[offset] | copy[offset + 1] << 8) : 0;
        case 3:
        case 6: {
            if (!within(4)) return 0;
            uint32_t value = 0;
            std::memcpy(&value, copy + offset, 4);
            return static_cast<int32_t>(value);
        }
        case 4: return within(1) ? copy[offset] : 0;
        case 5: return within(2) ? static_cast<uint16_t>(copy[offset] | copy[offset + 1] << 8) : 0;
        default:
            if (type >= 16 && type <= 23) return within(1) ? (copy[offset] >> (type - 16)) & 1 : 0;
            // The result is a pointer into the copy, not a duplicate, so it is valid only as long
            // as the copy is.
            return within(GetTypeWordSize(item.typeWord)) ? reinterpret_cast<LONG_PTR>(copy + offset) : 0;
    }
}

int RestoreApiQualityData(ApiSession* session) {
    if (!session || !session->extension || !session->extension->savedQualityDevMode) return 0;
    PrinterContext* context = session->context;
    if (!context || !context->settingItems) return 0;
    const uint8_t* copy = session->extension->savedQualityDevMode->bytes;
    const uint32_t size = GetDevModeBufferSize();
    for (int16_t i = 0; i < context->settingItems->count; ++i) {
        SettingItem& item = context->settingItems->rows[i];
        // A field that lies outside the saved copy decodes to 0, and that 0 is written like a real
        // value.
        if (item.state & kQualityStateGroup) WriteItemValue(context, &item, DecodeStoredOptionValue(item, copy, size));
    }
    // These three are restored whatever their state bits say. The slot setting 179 is not among
    // them and returns only if its row carries a group bit.
    for (const uint16_t setting : {kSettingPrintMacro, kSettingBalanceMacro, kSettingUseUserMacro}) {
        if (SettingItem* item = FindSettingItem(context, setting)) {
            WriteItemValue(context, item, DecodeStoredOptionValue(*item, copy, size));
        }
    }
    return 1;
}

}  // namespace tavl::exc
