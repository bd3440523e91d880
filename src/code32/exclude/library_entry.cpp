// Process attach and detach of tavlexc: what the library does when it is loaded and unloaded.
#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"

namespace {

// The library's own feature modules serve every context opened in it.
__attribute__((constructor)) void OnProcessAttach() { tavl::InstallFeatureModuleTable(&tavl::PagelessFeatureModules()); }

__attribute__((destructor)) void OnProcessDetach() { tavl::InstallFeatureModuleTable(nullptr); }

}  // namespace
