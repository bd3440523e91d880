// Process attach and detach of tavlui: what the library does when it is loaded and unloaded.
#include "ui2k/library_entry.h"

#include "common/context/context_cache.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/model_image/model_image_cache.h"
#include "common/system/settings_mutex.h"
#include "ui2k/feature_module_rows.h"
#include "ui2k/pages/ui_module.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/ui_exports.h"

namespace tavl {

namespace {

constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;

// The loader runs the entry point at load and unload; the library's own feature modules serve
// every context opened in it.
__attribute__((constructor)) void OnProcessAttach() {
    InstallFeatureModuleTable(&ui::GetLibraryFeatureModules());
    ui::InstallItemDialogs();
    DllInitialize(nullptr, kProcessAttach, nullptr);
}

__attribute__((destructor)) void OnProcessDetach() {
    DllInitialize(ui::GetUiModuleHandle(), kProcessDetach, nullptr);
    InstallFeatureModuleTable(nullptr);
    InstallItemDialogRunner(nullptr);
}

}  // namespace

BOOL HandleDllAttachDetach(HMODULE module, DWORD reason) {
    if (reason == kProcessAttach) {
        ui::KeepUiModuleHandle(module);
        ResetSettingsMutexState();
    } else if (reason == kProcessDetach) {
        FreeModelImageCache();
        FlushContextCache(1);
        CloseSettingsMutex();
    }
    return TRUE;
}

}  // namespace tavl
