// The job's settings at DrvStartDoc and at a device reset.
#include "gr2k/job_header/job_settings.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/bidi/device_config_cache.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/paper_geometry.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/model_tables/build_switches.h"
#include "common/model_tables/listed_papers.h"
#include "common/paper/regional_paper.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_persistence.h"
#include "gr2k/job_code/job_code_provider.h"
#include "gr2k/job_header/job_items.h"
#include "gr2k/variants/bidi_choice.h"
#include "platform/spooler/devmode.h"

namespace tavl::gr {
namespace {

// Rebuilds a context's settings at the start of a document and carries job items across. The job
// texts are set aside, the stored settings are loaded over the context, the job's device mode is
// merged and the finisher fixes run. Only then are the saved texts written back and the
// job-control library asked for its values, so the later source wins. A device reset takes a
// shorter path that copies the items straight from the old context to the new one.
constexpr uint32_t kOpenFlagsReload = 0x20000;
constexpr int kCategoryAll = -1;
constexpr int kCategoryExtended = 3;
constexpr uint32_t kLoadModeJob = 2;

constexpr uint32_t kFrontFuncFitRegional = 0x08;
constexpr uint32_t kFrontFuncFitListed = 0x20;
constexpr LONG_PTR kOutPaperSameAsSource = 1024;
constexpr LONG_PTR kOutPaperLastRegional = 1028;
constexpr uint32_t kNotifyJobStart = 37;

// A job item's field as it stands before the reload.
struct SavedJobItem {
    uint16_t settingId;
    std::vector<BYTE> bytes;  // empty when the item is not kept
};

// The field's bytes when its text is at most maxBytes long (terminated inside the field).
std::vector<BYTE> SaveText(PrinterContext* context, const JobTextItem& job) {
    const SettingItem* item = FindSettingItem(context, job.settingId);
    const BYTE* field = GetItemAddress(context, item);
    if (!field) return {};
    const size_t size = GetTypeWordSize(item->typeWord);
    size_t length = 0;
    while (length < size && field[length] != 0) ++length;
    // A text is kept whole or not at all. With a limit of 8, an 8-byte text is saved and a 9-byte
    // one is dropped, as is an empty one or one with no zero inside its field.
    if (length == 0 || length > job.maxKeptBytes || length >= size) return {};
    // Copies the whole field, so the terminator comes along for the write back.
    return std::vector<BYTE>(field, field + size);
}

void RestoreText(PrinterContext* context, const SavedJobItem& saved) {
    // An item that was not saved keeps whatever the reload gave it.
    if (saved.bytes.empty()) return;
    WriteItemValue(context, FindSettingItem(context, saved.settingId), reinterpret_cast<LONG_PTR>(saved.bytes.data()));
}

bool IsSameAsSourceOrRegional(LONG_PTR outPaper) {
    // Both ends belong to the range: 1024 and 1028 pass, 1029 does not.
    return outPaper >= kOutPaperSameAsSource && outPaper <= kOutPaperLastRegional;
}

// Duplex on with a type outside 1-3 keeps the job from being scaled.
bool DuplexBlocksScaling(PrinterContext* context) {
    const LONG_PTR type = GetItemValue(context, kSettingDuplexType);
    return GetItemValue(context, kSettingFuncSelectDuplex) != 0 && (type < 1 || type > 3);
}

void UseRegionalOutputPaper(PrinterContext* context, DriverDevMode* devmode) {
    SetItemValue(context, kSettingOutPaperSize, GetRegionalOutputPaper(context));
    // The geometry is computed from the setting just stored, so the store has to come first.
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context, devmode);
}

void SetScaling(PrinterContext* context, LONG_PTR scaleType) {
    SetItemValue(context, kSettingFuncSelectScale, 1);
    SetItemValue(context, kSettingScaleType, scaleType);
}

void CopyItem(PrinterContext* to, PrinterContext* from, uint16_t id) {
    const SettingItem* source = FindSettingItem(from, id);
    SettingItem* target = FindSettingItem(to, id);
    // Each context is searched for its own item, and an id missing on either side is skipped.
    if (!source || !target) return;
    if (HoldsNumber(*source)) {
        WriteItemValue(to, target, ReadItemValue(from, source));
        return;
    }
    // Other items are handed over by the address of their field, cast to LONG_PTR as in
    // RestoreText.
    const BYTE* field = GetItemAddress(from, source);
    if (field) WriteItemValue(to, target, reinterpret_cast<LONG_PTR>(field));
}

}  // namespace

BOOL JobSettingsAtStartDoc(PrinterContext* context, void* devModeCopy, DWORD mergeFlags, HANDLE printer, DWORD jobId) {
    if (!context || !context->workArea) return TRUE;
    std::vector<SavedJobItem> saved;
    for (const JobTextItem& job : KeptJobTextItems()) saved.push_back({job.settingId, SaveText(context, job)});
    // Kept aside as a plain number, since SaveText handles only text fields.
    const LONG_PTR telLine = GetItemValue(context, kSettingTelLine);

    context->workArea->openFlagsWord = kOpenFlagsReload;
    LoadAllSettings(printer, context, kCategoryAll, 0);
    LoadAllSettings(printer, context, kCategoryExtended, kLoadModeJob);
    if (IsBidiCacheValid(context)) LoadBidiCache(context);
    // Merged after the loads, which could otherwise overwrite the job's own values. The fixes then
    // start from the merged settings.
    MergeInputDevMode(context, static_cast<const DriverDevMode*>(devModeCopy), mergeFlags);
    FixJobSettingsAtStartDoc(context);
    SetBidiSucceededFromCache(context);

    // Written back only after the reload, the merge and the fixes, so that none of them can
    // replace the job's texts.
    for (const SavedJobItem& item : saved) RestoreText(context, item);
    SetItemValue(context, kSettingTelLine, telLine);
    // The result is ignored: if nothing is fetched, the restored values stand.
    if (IsCommonBlockEnabled()) FetchJobCodeItems(context, printer, jobId, kJobCodeItemMask);
    return TRUE;
}

void FixJobSettingsAtStartDoc(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    const DEVMODEW* fields = GetPublicDevMode(devmode);
    // Without the collate field, sorting is forced off. With it, only dmCollate 1 turns sorting
    // on, and another value leaves the setting as it is.
    if (!(fields->dmFields & DM_COLLATE)) {
        SetItemValue(context, kSettingFuncSelectSort, 0);
    } else if (fields->dmCollate == 1) {
        SetItemValue(context, kSettingFuncSelectSort, 1);
    }

    const auto frontFunc = static_cast<uint32_t>(GetItemValue(context, kSettingFrontFunc));
    if ((frontFunc & kFrontFuncFitRegional) && IsSameAsSourceOrRegional(GetItemValue(context, kSettingOutPaperSize)) &&
        ShouldFitToRegionalPaper(context)) {
        UseRegionalOutputPaper(context, devmode);
        // The paper is replaced in any case, but scaling is set only without N-up and when duplex
        // does not block it.
        if (GetItemValue(context, kSettingFuncSelectNup) == 0 && !DuplexBlocksScaling(context)) SetScaling(context, 2);
    }
    // Reads the output paper again because the block above may have replaced it. This branch needs
    // the opposite answer on regional fitting and a listed source paper.
    if ((frontFunc & kFrontFuncFitListed) && IsSameAsSourceOrRegional(GetItemValue(context, kSettingOutPaperSize)) &&
        !ShouldFitToRegionalPaper(context) && IsListedPaperSize(context, GetItemValue(context, kSettingPaperSize))) {
        UseRegionalOutputPaper(context, devmode);
        // Active scaling of a type other than 2 is left alone. With scaling on, type 3 stays 3 but
        // type 2 becomes 1; with scaling off, it is turned on with type 1.
        const bool scaledOtherwise =
            GetItemValue(context, kSettingFuncSelectScale) != 0 && GetItemValue(context, kSettingScaleType) != 2;
        if (GetItemValue(context, kSettingFuncSelectNup) == 0 && !DuplexBlocksScaling(context) && !scaledOtherwise) {
            SetScaling(context, 1);
        }
    }
    // Sent last, whether or not a fix applied, so the modules are notified after the paper and
    // scaling are settled. A context without a device mode returns early and sends nothing.
    NotifyFeatureModules(context, kNotifyJobStart, nullptr);
}

void CopyJobItems(PrinterContext* newContext, PrinterContext* oldContext) {
    if (!newContext || !oldContext) return;
    for (uint16_t id : CopiedJobItems()) CopyItem(newContext, oldContext, id);
    // The new context's model decides about the extended items; the old one is not asked.
    if (QueryModelFeature(newContext, kFeatureExtendedJobControl, nullptr) == 0) return;
    for (uint16_t id : CopiedExtendedJobItems()) CopyItem(newContext, oldContext, id);
}

}  // namespace tavl::gr
