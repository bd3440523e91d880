// LayoutPage: after every change, which controls of a page are refreshed, hidden or greyed, the
// marker beside a greyed control, the saved-preset selection, and the focus.
#include <algorithm>
#include <span>

#include "common/context/printer_context.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "ui2k/change/change_needs.h"
#include "ui2k/change/greyed_marker.h"
#include "ui2k/change/page_change.h"
#include "ui2k/change/page_setting_ids.h"
#include "ui2k/change/setting_changes.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

namespace ids = page_settings;

constexpr uint16_t kOptionPage = 1005;
constexpr uint16_t kPresetMaintenancePage = 1012;
constexpr uint16_t kPresetSavePage = 1013;
constexpr uint16_t kCustomSizePages[] = {1023, 1024};
// The text and image stamp dialogs: their preview shows the stamp being edited.
constexpr uint16_t kStampDialogPages[] = {1032, 1033};
constexpr uint16_t kOkButton = 2;
constexpr uint16_t kNeverDisabledControl = 2123;
constexpr uint16_t kAlwaysRefreshedControl = 2095;

constexpr uint16_t kFirstListKind = 42;
constexpr uint16_t kLastListKind = 49;

constexpr uint32_t kChangeGroupFlags = 0x11F0000;
constexpr uint32_t kNoReattachOnStale = 0x4000000;
constexpr uint32_t kRefreshWhenHidden = 0x80000000u;

// Settings whose change never detaches the saved preset.
constexpr uint16_t kPresetNeutralSettings[] = {kSettingPresetName, kSettingUiModeChange, kSettingLogCode,
                                               kSettingChapterNum};
// While copy protection is on, its settings count as linked to every control.
constexpr uint16_t kCopyProtectSettings[] = {512, 513, 514, 515, 516, 517, 518, 519, 520,
                                             522, 523, 524, 525, 526, 527, 528, 529};
// On the custom-size pages, the size settings count as linked to every control.
constexpr uint16_t kCustomSizeSettings[] = {834, 835, 342, 343, 346, 347, 1082, 1083, 1078, 1079, 1080, 1081};

bool Contains(std::span<const uint16_t> ids, uint16_t id) { return std::ranges::find(ids, id) != ids.end(); }

bool AnyChanged(PrinterContext* context, std::span<const uint16_t> settings) {
    return std::ranges::any_of(settings, [&](uint16_t id) { return IsSettingChanged(context, id); });
}

bool IsPresetEntry(LONG_PTR preset) {
    return preset >= ids::kFirstPreset && preset < ids::kFirstPreset + kPresetListLimit;
}

// Changing a setting while a saved preset is selected selects no preset.
void DetachChangedPreset(PrinterContext* context, PageRecord& page) {
    if (page.pageId == kPresetMaintenancePage || page.pageId == kPresetSavePage) return;
    if (!IsPresetEntry(GetItemOptionValue(context, kSettingPresetNo))) return;
    if (GetItemValue(context, ids::kPresetKeep) != 0 || IsSettingChanged(context, kSettingPresetNo)) return;
    if (page.pageId == kOptionPage && !FindPageByWindow(context, GetParent(page.window))) return;
    const bool changed = std::ranges::any_of(SettingRows(context), [](const SettingItem& row) {
        return IsSettingChanged(&row) && !Contains(kPresetNeutralSettings, row.settingId);
    });
    if (!changed) return;
    SetItemOptionValue(context, kSettingPresetNo, ids::kNoPreset);
    RefreshPresetLists(context);
    ApplyPresetByIndex(context, -1);
}

// Owner-drawn lists are repainted only when a setting other than the copy count changed.
bool NeedsRepaint(PrinterContext* context) {
    return std::ranges::any_of(SettingRows(context), [](const SettingItem& row) {
        return (row.state & kSettingChangeMask) == kSettingChanged && row.settingId != kSettingCopies;
    });
}

// The settings a control draws besides its own: the colour sample's six adjustments, and the
// stamp settings of a paper preview while the stamp is on, or always in a stamp dialog.
bool KindDataSettingChanged(PrinterContext* context, const PageRecord& page, const ControlRecord& control) {
    const auto AnyOf = [&](std::span<const uint16_t> ids) {
        return std::ranges::any_of(ids, [&](uint16_t id) { return id != 0 && IsSettingChanged(context, id); });
    };
    if (const auto* sample = static_cast<const ColourSampleData*>(GetKindData(&control, kKindDataColourSample))) {
        return AnyOf(sample->adjustments);
    }
    const auto* stamp = static_cast<const StampKeyData*>(GetKindData(&control, kKindDataStampKeys));
    const bool stampShown = GetItemValue(context, kSettingWatermarkOn) != 0 || Contains(kStampDialogPages, page.pageId);
    return stamp && stampShown && AnyOf(stamp->keys);
}

bool LinkedSettingChanged(PrinterContext* context, const PageRecord& page, const ControlRecord& control) {
    if (KindDataSettingChanged(context, page, control)) return true;
    if (IsSettingChanged(context, kSettingWatermarkOn)) return true;
    if (GetItemValue(context, kSettingCopyProtectOn) != 0 && AnyChanged(context, kCopyProtectSettings)) return true;
    return Contains(kCustomSizePages, page.pageId) && AnyChanged(context, kCustomSizeSettings);
}

// Whether the control needs its states looked at in this layout; attaches it again when its
// change groups were raised or its states went stale.
bool NeedsLayout(PrinterContext* context, PageRecord& page, ControlRecord& control, bool full) {
    const uint32_t groups = control.flags & kChangeGroupFlags;
    if (groups & GetChangeFlags(context)) {
        AttachControl(context, &page, &control);
        ClearChangeFlags(context, groups);
        return true;
    }
    if (IsControlHiddenStateStale(context, &page, &control) || IsControlDisabledStateStale(context, &control)) {
        if (control.kind >= kFirstListKind && control.kind <= kLastListKind && !(control.flags & kNoReattachOnStale))
            AttachControl(context, &page, &control);
        return true;
    }
    if (full || IsSettingChanged(control.setting)) return true;
    if (LinkedSettingChanged(context, page, control) || control.controlId == kAlwaysRefreshedControl) return true;
    return GetUpdateRect(control.window, nullptr, FALSE) != FALSE;
}

// The first pair hides the control, the second greys it; a hidden control is always greyed too.
uint16_t ComputeStates(PrinterContext* context, PageRecord& page, ControlRecord& control) {
    int32_t hidden = 0;
    if (const ImageRecord item = GetControlImageItem(context, &control))
        hidden = IsItemOrOptionDisabled(context, item, control.controlId) != 0 ? 1 : 0;
    if (page.pageId == kOptionPage && context->workArea->optionPageFromRefresh && control.controlId == kOkButton)
        hidden = 1;
    const int32_t greyed = hidden ? 1 : (ComputeControlHiddenState(context, &page, &control) != 0 ? 1 : 0);
    return static_cast<uint16_t>(hidden | greyed << kControlHiddenShift);
}

bool MarkersDropped(PrinterContext* context) {
    const LONG_PTR mode = GetItemValue(context, ids::kMarkerSwitchB);
    return (mode == 1 || mode == 2) && GetItemValue(context, ids::kMarkerSwitchC) == 1 &&
           GetItemValue(context, ids::kMarkerSwitchA) == 1;
}

// The caption a push button's row carries before it: a static without an id of its own just above
// the button in the dialog's order; null when there is none.
HWND RowCaptionOf(HWND button) {
    HWND previous = GetWindow(button, GW_HWNDPREV);
    if (!previous || (GetDlgCtrlID(previous) & 0xFFFF) != 0xFFFF) return nullptr;
    WCHAR className[16] = {};
    GetClassNameW(previous, className, static_cast<int>(std::size(className)));
    return WideCompareNoCase(className, u"Static") == 0 ? previous : nullptr;
}

void ApplyEnabledState(ControlRecord& control, bool greyed) {
    if ((IsWindowEnabled(control.window) != FALSE) != greyed) return;
    if (control.controlId != kNeverDisabledControl) EnableWindow(control.window, greyed ? FALSE : TRUE);
    // A "..." button's row caption greys with it, as the caption of the row it names.
    if (control.kind == kKindPushButton) {
        if (HWND caption = RowCaptionOf(control.window)) EnableWindow(caption, greyed ? FALSE : TRUE);
    }
    if (control.kind == kKindSpinBar)
        EnableScrollBar(control.window, SB_CTL, greyed ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    if (control.kind == kKindPictureList || control.kind == kKindPresetList)
        InvalidateRect(control.window, nullptr, TRUE);
}

void LayoutControl(PrinterContext* context, PageRecord& page, ControlRecord& control, bool full, bool repaint) {
    if (!control.window) control.window = GetDlgItem(page.window, control.controlId);
    if (!control.window) return;
    const bool hiddenBefore = (control.state & kControlWindowHiddenBits) != 0;
    if (control.kind == kKindPresetList && !hiddenBefore && (full || repaint))
        InvalidateRect(control.window, nullptr, FALSE);
    if (!NeedsLayout(context, page, control, full)) return;

    control.state = static_cast<uint16_t>((control.state & ~(kControlDisabledBits | kControlHiddenBits)) |
                                          ComputeStates(context, page, control));
    const bool hidden = (control.state & kControlWindowHiddenBits) != 0;
    const bool greyed = (control.state & kControlWindowGreyedBits) != 0;
    ApplyEnabledState(control, greyed);
    if (control.messageId != 0 && !hidden) {
        if (MarkersDropped(context))
            control.messageId = 0;
        else
            UpdateGreyedMarker(context, page, control, greyed);
    }
    if ((IsWindowVisible(control.window) != FALSE) == hidden) ShowWindow(control.window, hidden ? SW_HIDE : SW_SHOW);
    const bool refresh = !hidden || (control.flags & kRefreshWhenHidden);
    if (refresh && !(control.kind == kKindSpinBar && greyed)) RefreshControl(context, &page, &control);
}

// When the focus window was greyed, the next enabled window in z-order takes it (wrapping once).
void MoveFocusOffDisabled(HWND focus) {
    if (!focus || IsWindowEnabled(focus)) return;
    HWND candidate = GetWindow(focus, GW_HWNDNEXT);
    bool wrapped = false;
    while (candidate != focus) {
        if (!candidate) {
            if (wrapped) return;
            wrapped = true;
            candidate = GetWindow(focus, GW_HWNDFIRST);
            continue;
        }
        if (IsWindowEnabled(candidate)) {
            SetFocus(candidate);
            return;
        }
        candidate = GetWindow(candidate, GW_HWNDNEXT);
    }
}

}  // namespace

void LayoutPage(PrinterContext* context, PageRecord* page, int full) {
    if (!context || !context->workArea || !page) return;
    ContextWorkArea& area = *context->workArea;
    if (area.pageInitialising || area.pageLayer.layoutBusy) return;
    area.pageLayer.layoutBusy = 1;
    const HWND focus = GetFocus();

    DetachChangedPreset(context, *page);
    const bool repaint = area.pageLayer.forceRedraw != 0 && NeedsRepaint(context);
    area.pageLayer.forceRedraw = 0;
    if (IsSettingChanged(context, kSettingOrientation)) RefreshLayoutTypeLists(context);
    if (full) MarkEverySettingChanged(context);

    if (page->window) {
        for (ControlRecord& control : ControlsOf(*page)) LayoutControl(context, *page, control, full != 0, repaint);
        ShowCurrentTabPages(page);
    }
    ClearItemChangeStates(context);
    RefreshGreyedMarkers(*page);
    MoveFocusOffDisabled(focus);
    area.pageLayer.layoutBusy = 0;
}

}  // namespace tavl
