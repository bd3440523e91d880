// Process attach and detach of tavlgr: what the library does when it is loaded and unloaded.
#include <dlfcn.h>
#include <link.h>

#include "common/feature_modules/feature_module_table.h"
#include "gr2k/driver_exports.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"

namespace {

// The library's own module handle: the loader's handle of this object (what LoadLibraryW returns).
HMODULE OwnModule() {
    Dl_info info{};
    link_map* self = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&OwnModule), &info, reinterpret_cast<void**>(&self), RTLD_DL_LINKMAP))
        return nullptr;
    return reinterpret_cast<HMODULE>(self);
}

// The library's own feature modules and its builds of the common routines serve every context
// opened in it.
__attribute__((constructor)) void OnProcessAttach() {
    tavl::InstallLibraryVariant(&tavl::RendererLibraryVariant());
    tavl::InstallFeatureModuleTable(&tavl::PagelessFeatureModules());
    DllEntryPoint(OwnModule(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void OnProcessDetach() {
    DllEntryPoint(OwnModule(), DLL_PROCESS_DETACH, nullptr);
    tavl::InstallFeatureModuleTable(nullptr);
    tavl::InstallLibraryVariant(nullptr);
}

}  // namespace
