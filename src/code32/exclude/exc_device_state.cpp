// The application library's device-configuration state of a context.
#include "exclude/exc_device_state.h"

#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_cache.h"
#include "common/bidi/device_config_state.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"

namespace tavl::exc {

uint32_t GetExcDeviceConfigState(PrinterContext* context, int queryDevice) {
    const bool flagDecides = GetRemotePrinterFlag(context) != 0 || !HasBidiCache(context);
    const bool stored = flagDecides ? IsBidiFlagSet(context->printer, context) != 0 : IsBidiCacheValid(context) != 0;
    if (stored) {
        SetBidiAvailableFlag(context);
        return 1;
    }
    // The quiet query of this library takes the 9x query library on the 9x platform (flags 8, not the
    // common quiet flags 4); it never shows a window.
    if (queryDevice) return static_cast<uint32_t>(RefreshDeviceConfig(context, nullptr, kBidiWindows9xLibrary));
    SetDmBidiSucceededOff(context);
    return 0;
}

}  // namespace tavl::exc
