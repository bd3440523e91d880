// BidiSucceeded at the start of a document.
#include "gr2k/variants/bidi_choice.h"

#include "common/bidi/device_config_cache.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"

namespace tavl::gr {

void SetBidiSucceededFromCache(PrinterContext* context) {
    if (!context) return;
    // The cache is not looked up when the remote flag is 1. For a flag of 0 and a cache present,
    // useFlag is false and IsBidiCacheValid alone decides.
    const bool useFlag = GetRemotePrinterFlag(context) == 1 || !HasBidiCache(context);
    const bool succeeded = useFlag ? IsBidiFlagSet(context->printer, context) != 0 : IsBidiCacheValid(context) != 0;
    if (succeeded) {
        SetDmBidiSucceededOn(context);
    } else {
        SetDmBidiSucceededOff(context);
    }
}

}  // namespace tavl::gr
