// Process attach and detach of tavlexc: what the library does when it is loaded and unloaded.
#include "common/context/context_cache.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"
#include "common/model_image/model_image_cache.h"
#include "common/system/settings_mutex.h"

namespace tavl::exc {
namespace {

constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;

// The entry point: attach resets the settings-mutex state; detach frees the model images, destroys
// the parked contexts and closes the mutex. The caches live in storage the C++ runtime never
// destroys, so detach finds them whole whatever order exit() tore the statics down in. TRUE always.
BOOL DllMain(HMODULE, DWORD reason, LPVOID) {
    if (reason == kProcessAttach) {
        ResetSettingsMutexState();
    } else if (reason == kProcessDetach) {
        FreeModelImageCache();
        FlushContextCache(1);
        CloseSettingsMutex();
    }
    return TRUE;
}

// The library's own feature modules and its builds of the common routines serve every context
// opened in it.
__attribute__((constructor)) void OnProcessAttach() {
    InstallLibraryVariant(&ApplicationLibraryVariant());
    InstallFeatureModuleTable(&ApplicationFeatureModules());
    DllMain(nullptr, kProcessAttach, nullptr);
}

__attribute__((destructor)) void OnProcessDetach() {
    DllMain(nullptr, kProcessDetach, nullptr);
    InstallFeatureModuleTable(nullptr);
    InstallLibraryVariant(nullptr);
}

}  // namespace
}  // namespace tavl::exc
