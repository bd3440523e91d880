// The exported entry points: load and unload, the driver query and enabling the driver.
#include "gr2k/driver_exports.h"

#include <cstring>

#include "common/context/context_cache.h"
#include "common/model_image/model_image_cache.h"
#include "common/system/settings_mutex.h"
#include "gr2k/hook_table.h"
#include "gr2k/renderer_module.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

// Null until DllEntryPoint handles process attach; detach leaves the value in place.
HMODULE rendererModule = nullptr;

// The answer of DrvQueryDriverInfo for DRVQUERY_USERMODE.
constexpr DWORD kUserModeDriver = 1;

}  // namespace

HMODULE GetRendererModule() { return rendererModule; }
void SetRendererModule(HMODULE module) { rendererModule = module; }

}  // namespace tavl::gr

extern "C" {

BOOL DllEntryPoint(HMODULE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        tavl::gr::SetRendererModule(module);
    } else if (reason == DLL_PROCESS_DETACH) {
        // These run at process detach alone: DrvDisableDriver releases nothing, so disabling the
        // driver does not touch the caches or the mutex.
        tavl::FreeModelImageCache();
        tavl::FlushContextCache(1);
        tavl::CloseSettingsMutex();
    }
    return TRUE;
}

BOOL DrvQueryDriverInfo(DWORD mode, LPVOID buffer, DWORD bufferSize, LPDWORD neededSize) {
    if (mode != DRVQUERY_USERMODE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Set before the buffer is tested, so a call with a null buffer fails with
    // ERROR_INSUFFICIENT_BUFFER yet learns the 4 bytes to offer next time. A wrong mode returns
    // earlier and leaves it untouched.
    if (neededSize) *neededSize = sizeof(DWORD);
    if (!buffer || bufferSize < sizeof(DWORD)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, &tavl::gr::kUserModeDriver, sizeof(DWORD));
    return TRUE;
}

BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) {
    if (engineVersion < DDI_DRIVER_VERSION_NT5) {
        SetLastError(ERROR_BAD_DRIVER_LEVEL);
        return FALSE;
    }
    // Both argument tests come before the first write, so a refused call leaves the structure as
    // it was.
    if (!data || size < sizeof(DRVENABLEDATA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    data->iDriverVersion = DDI_DRIVER_VERSION_NT5;
    data->c = tavl::gr::kHookCount;
    // The engine receives a pointer, not a copy: the table must outlive this call and hold as many
    // entries as the count above.
    data->pdrvfn = tavl::gr::GetDdiHookTable();
    tavl::ResetSettingsMutexState();
    return TRUE;
}

void DrvDisableDriver() {}

}  // extern "C"
