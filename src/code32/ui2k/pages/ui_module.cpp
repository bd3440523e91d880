// The module handle of this library, kept at process attach.
#include "ui2k/pages/ui_module.h"

#include "platform/processes/libloaderapi.h"

namespace tavl::ui {
namespace {

HMODULE keptModule = nullptr;

// The module that holds this function's code: this library.
HMODULE FindOwnModule() {
    HMODULE own = nullptr;
    const auto address = reinterpret_cast<LPCWSTR>(reinterpret_cast<uintptr_t>(&FindOwnModule));
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              address, &own)
               ? own
               : nullptr;
}

}  // namespace

void KeepUiModuleHandle(HMODULE module) { keptModule = module ? module : FindOwnModule(); }

HMODULE GetUiModuleHandle() { return keptModule; }

}  // namespace tavl::ui
