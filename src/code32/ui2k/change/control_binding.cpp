// Binding every control of every page to its setting and model item, once per context, and the
// page layer's set-up around it.
#include <algorithm>

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_items.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/windows/window_geometry.h"
#include "platform/gdi/wingdi.h"
#include "ui2k/change/change_needs.h"
#include "ui2k/change/page_change.h"
#include "ui2k/change/page_setting_ids.h"
#include "ui2k/change/setting_changes.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

namespace ids = page_settings;

// InitPageControls prepares a context's pages: it ties the control records to their setting and
// model items, fills the shared state in the work area's pageLayer, then brings the preset texts,
// stamp and quality in line with the current settings. The bindings double as the once-only guard,
// because a bound control on the probed page ends the call early. The UI start item and the
// chapter buffer come before that guard and are looked at on each call. The device mode is pushed
// last, after the settings have been adjusted.
constexpr size_t kChapterEntryBytes = 6;
// wdmChapterMax comes from a stored device mode; the buffer never grows past this many entries.
constexpr LONG_PTR kChapterEntryLimit = 0x10000;
constexpr uint16_t kHandCursorId = 8000;
constexpr uint16_t kPressedHandCursorId = 8001;
constexpr int kFirstWatermarkKind = 1;
constexpr int kLastWatermarkKind = 3;
constexpr LONG_PTR kFirstUserQuality = 32;
constexpr COLORREF kWhite = 0xFFFFFF;

// A missing or empty page table gives an empty span, so callers can loop without checks of their
// own.
std::span<PageRecord> PageRows(PrinterContext* context) {
    if (!context->pages || !context->pages->rows || context->pages->count <= 0) return {};
    return {context->pages->rows, static_cast<size_t>(context->pages->count)};
}

// One bound control is enough, as a control whose key has no model item stays unbound even after
// set-up.
bool AnyControlBound(PageRecord& page) {
    return std::ranges::any_of(ControlsOf(page), [](const ControlRecord& c) { return c.itemNode != nullptr; });
}

void BindPageControls(PrinterContext* context, PageRecord& page) {
    for (ControlRecord& control : ControlsOf(page)) {
        control.setting = FindSettingItemByKey(context, control.optionKey);
        SetControlImageItem(context, &control, GetImageItemByKey(context, control.optionKey));
        // An alias of 0 means none was given, so the control answers to its own id; a nonzero
        // alias is kept.
        if (control.aliasId == 0) control.aliasId = control.controlId;
    }
    // A spin bar takes the item of the companion control it steps.
    for (ControlRecord& control : ControlsOf(page)) {
        // This needs a second pass because the companion may stand later in the table than the
        // spin bar. Only itemNode is taken over; the spin bar keeps the setting found by its own
        // key, and its own item too when no companion matches.
        if (control.kind != kKindSpinBar) continue;
        for (const ControlRecord& buddy : ControlsOf(page)) {
            if (&buddy != &control && buddy.controlId == control.linkedControl) {
                control.itemNode = buddy.itemNode;
                break;
            }
        }
    }
}

void PrepareChapterBuffer(PrinterContext* context) {
    PageLayerState& layer = context->workArea->pageLayer;
    if (layer.chapterBuffer) return;
    const LONG_PTR chapters = std::clamp<LONG_PTR>(GetItemValue(context, kSettingChapterMax), 0, kChapterEntryLimit);
    // One entry more than the chapter maximum: a maximum of 9 gives 10 entries, or 60 bytes, and a
    // negative one is clamped to 0 and still gives 6 bytes.
    layer.chapterBuffer = AllocArrayBlock<BYTE>(static_cast<size_t>(chapters + 1) * kChapterEntryBytes);
    QueryFeatureModuleFlag(context);
}

void PrepareSharedObjects(PrinterContext* context) {
    PageLayerState& layer = context->workArea->pageLayer;
    const HMODULE language = LoadLanguageResourceDll(context);
    layer.handCursor = language ? LoadCursorW(language, MAKEINTRESOURCEW(kHandCursorId)) : nullptr;
    layer.pressedHandCursor = language ? LoadCursorW(language, MAKEINTRESOURCEW(kPressedHandCursorId)) : nullptr;
    layer.savedCursor = nullptr;
    layer.btnFaceColour = GetSysColor(COLOR_BTNFACE);
    layer.greyedBrush = OwnedBrush(CreateSolidBrush(layer.btnFaceColour));
    layer.whiteBrush = OwnedBrush(CreateSolidBrush(kWhite));
}

// The selected preset's name and comment from its entry of the settings INI.
void ReadSelectedPresetTexts(PrinterContext* context) {
    const LONG_PTR entry = GetItemOptionValue(context, kSettingPresetNo) - ids::kFirstPreset;
    // Entries run from 0 to kPresetListLimit - 1; a preset number outside that range leaves the
    // name and comment settings as they are.
    if (entry < 0 || entry >= kPresetListLimit) return;
    WCHAR key[kPresetKeyChars];
    WCHAR text[kScratchTextChars];
    static constexpr struct {
        PresetKeyKind kind;
        uint16_t setting;
    } kTexts[] = {{PresetKeyKind::Name, kSettingPresetName}, {PresetKeyKind::Comment, kSettingPresetComment}};
    for (const auto& each : kTexts) {
        // Emptied on each round, so the name read first cannot pass for the comment if the second
        // read leaves the buffer untouched.
        text[0] = 0;
        ReadListValue(context, MakePresetKey(key, static_cast<int>(entry), each.kind), text, kScratchTextChars);
        SetItemText(context, FindSettingItem(context, each.setting), text);
    }
}

// The stamp of the device mode made current again, or stamping turned off when it names none.
void ReconcileStamp(PrinterContext* context) {
    const LONG_PTR stamp = GetItemValue(context, kSettingWatermarkId);
    // Ids count from 0, so with 3 stamps 0 to 2 are known and 3 is not.
    const bool known = stamp >= 0 && stamp < GetStampCount(context);
    if (GetItemValue(context, kSettingWatermarkOn) != 0 && known) {
        const LONG_PTR kind = GetItemValue(context, kSettingWatermarkKind);
        // A known stamp of another kind is not applied, yet stamping stays on with its id
        // unchanged.
        if (kind >= kFirstWatermarkKind && kind <= kLastWatermarkKind) {
            ApplyStamp(context, static_cast<int>(stamp));
            // Written again after ApplyStamp, so the id the device mode named stands whatever that
            // call does to the setting.
            SetItemValue(context, kSettingWatermarkId, stamp);
        }
        return;
    }
    // Reached when stamping is already off as well, which resets a leftover id to 0.
    SetItemValue(context, kSettingWatermarkOn, 0);
    SetItemValue(context, kSettingWatermarkId, 0);
}

}  // namespace

void InitPageControls(PrinterContext* context, PageRecord* page) {
    if (!context || !context->workArea) return;
    SettingItem* uiStart = FindSettingItem(context, kSettingUiStart);
    if (uiStart && ReadItemOptionValue(context, uiStart) == 0) {
        WriteItemOptionValue(context, uiStart, 1);
        // The step from 0 to 1 is made here and not by the user, so its change mark is removed.
        ClearSettingChange(uiStart);
    }
    PrepareChapterBuffer(context);

    const std::span<PageRecord> pages = PageRows(context);
    // The page passed in only serves as the probe, with the first page standing in for null; the
    // binding below covers all pages.
    PageRecord* probe = page ? page : (pages.empty() ? nullptr : &pages.front());
    if (!probe || AnyControlBound(*probe)) return;

    InitControlBindings(context);
    for (PageRecord& each : pages) BindPageControls(context, each);

    RaiseChangeFlags(context, 0);
    LoadAllFreeSizes(context);
    PrepareSharedObjects(context);
    ReadSelectedPresetTexts(context);
    ReconcileStamp(context);
    // User qualities are numbered from 32, so a stored 32 applies index 0 and 35 applies index 3.
    if (GetItemValue(context, kSettingUseUserMacro) == 1)
        ApplyQualityByIndex(context, static_cast<int>(GetItemValue(context, kSettingUserPrintMacro) - kFirstUserQuality));

    context->workArea->pageLayer.forceRedraw = 0;
    // Has to follow the writes above, so that the set-up's own adjustments do not remain marked as
    // changes.
    ClearItemChangeStates(context);
    PushDevMode(context);
}

}  // namespace tavl
