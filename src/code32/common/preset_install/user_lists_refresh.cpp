// Refreshing the user's lists.
#include "common/preset_install/user_lists_refresh.h"

#include "common/module_ini/printer_ini_keys.h"
#include "common/paper/free_size_records.h"
#include "common/paper/stamp_entries.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/spooler_queries.h"

namespace tavl {

// Runs the refresh steps in a fixed order: device settings are saved first, then the INI keys are
// synced, and the four lists follow. The steps' results are not checked, so a failing one does not
// stop the rest, and a null context does nothing.
BOOL RefreshUserLists(HANDLE printer, PrinterContext* context) {
    if (!context) return TRUE;
    if (!IsRemotePrinter(context)) SaveDeviceSettings(printer, context);
    SyncPrinterIniKeys(context, kSyncUserLists, nullptr);
    RefreshAllPresets(context);
    RefreshAllQualities(context);
    RefreshAllStamps(context);
    RefreshAllFreeSizes(context);
    return TRUE;
}

}  // namespace tavl
