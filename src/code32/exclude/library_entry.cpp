// Process attach and detach of tavlexc: what the library does when it is loaded and unloaded.
#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"

namespace {

// The library's own feature modules and its builds of the common routines serve every context
// opened in it.
__attribute__((constructor)) void OnProcessAttach() {
    tavl::InstallLibraryVariant(&tavl::ApplicationLibraryVariant());
    tavl::InstallFeatureModuleTable(&tavl::PagelessFeatureModules());
}

__attribute__((destructor)) void OnProcessDetach() {
    tavl::InstallFeatureModuleTable(nullptr);
    tavl::InstallLibraryVariant(nullptr);
}

}  // namespace
