// When the preset refresh runs: once per printer, from the property sheets.
#include "common/availability/model_switches.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/ini/ini_access.h"
#include "common/preset_install/preset_refresh.h"
#include "common/preset_install/preset_refresh_needs.h"
#include "common/resources/driver_messages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings_files/user_list_files.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_data.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Decides whether a property sheet event leads to a preset refresh, and whether the user first
// sees a notice or a dialog. Markers in the printer's INI section are read before anything is
// shown, and a refresh marker already set ends the run. The paths that do refresh go through
// RefreshAndMark, which sets that marker; the paths that stop earlier leave it unset, so a later
// event tries again.
constexpr int kRefreshSwitch = 1;
constexpr uint16_t kRefreshNotice = 7004;
constexpr uint16_t kOptionPage = 1005;                   // TPD_IDD_OPTION
constexpr uint32_t kModalDialog = 4;
constexpr WCHAR kRefreshKey[] = u"PresetRefresh";

// The low byte of a marker of the printer's section of the settings INI.
int ReadMarker(PrinterContext* context, const WCHAR* key) {
    // Only the low byte counts: a stored 256 reads as 0, the same as a marker that was never set.
    return ReadIniInt(GetPrinterSection(context), key, 0, GetSettingsIniPath(context)) & 0xFF;
}

// The refresh runs without asking and its result is not used, so both markers are written even
// when it gives FALSE.
BOOL RefreshAndMark(PrinterContext* context) {
    RefreshPresetsFromDefaults(context, 0);
    WriteIniString(GetPrinterSection(context), kRefreshKey, u"1", GetSettingsIniPath(context));
    const uint32_t done = 1;
    WritePrinterDataBinary(context->printer, &done, sizeof done, kRefreshKey);
    return TRUE;
}

void ShowNotice(PrinterContext* context) {
    ShowMessageById(context, nullptr, kRefreshNotice, MB_ICONINFORMATION, MB_OK);
}

}  // namespace

BOOL RunPresetRefresh(PrinterContext* context, int mode) {
    if (!context || !context->workArea || !IsModelFeatureOn(kRefreshSwitch)) return TRUE;
    const int pack = ReadMarker(context, u"PackInstallDone");
    if (mode == kRefreshAtDeviceSheet && pack == 1) return TRUE;
    // With a valid device configuration or a pack marker of 1, the document sheet takes the silent
    // path: no notice, no page and no terminal server test.
    if (mode == kRefreshAtDocumentSheet && (GetDeviceConfigValid(context) || pack == 1)) mode = kRefreshAfterDeviceApply;
    if (ReadMarker(context, kRefreshKey) != 0) return TRUE;

    const bool withOptionPage = GetItemValue(context, kSettingRefreshWithOptionPage) != 0;
    const bool quietTerminal = withOptionPage && IsTerminalServerMode(context->printer);
    switch (mode) {
    case kRefreshAtDocumentSheet: {
        if (quietTerminal) return TRUE;
        ContextWorkArea& work = *context->workArea;
        // Set only while the dialog runs, and cleared before the accept test so that neither
        // return leaves it on.
        work.optionPageFromRefresh = withOptionPage ? 1 : 0;
        ShowNotice(context);
        RunItemDialog(context, kModalDialog, kOptionPage, nullptr);
        work.optionPageFromRefresh = 0;
        // A dialog that was not accepted saves nothing and leaves the printer unmarked.
        if (work.dialogAccepted != 1) return TRUE;
        SaveAllSettings(context->printer, context, kSectionPrinterItems, 0);
        return RefreshAndMark(context);
    }
    case kRefreshAfterDeviceApply:
        return RefreshAndMark(context);
    case kRefreshAtDeviceSheet:
        if (quietTerminal) return TRUE;
        ShowNotice(context);
        // Without the option page only the notice is shown, and the marker stays unset.
        return withOptionPage ? RefreshAndMark(context) : TRUE;
    default:
        return TRUE;
    }
}

}  // namespace tavl
