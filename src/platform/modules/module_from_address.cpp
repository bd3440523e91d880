// GetModuleHandleExW by address: the loader's record of the shared object that maps the address.
#include <dlfcn.h>

#include "modules/loaded_modules.h"
#include "platform/base/kernel32.h"
#include "platform/processes/libloaderapi.h"

extern "C" BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
    constexpr DWORD kByAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!module || flags != kByAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *module = nullptr;
    Dl_info info{};
    if (!name || !dladdr(name, &info) || !info.dli_fname || !*info.dli_fname) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Opening an object already loaded gives the handle every dlopen of it gives; the extra
    // reference is dropped again at once, so the count is unchanged.
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    dlclose(handle);
    // A module's image stays mapped after its last FreeLibrary, but the module is gone.
    if (tavl::platform::IsUnloadedImage(handle)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    *module = static_cast<HMODULE>(handle);
    return TRUE;
}
