// An application's request in the cross-driver block, decoded into settings.
#pragma once

#include <cstdint>

#include "common/cross_driver/cross_driver_block.h"

namespace tavl {

struct PrinterContext;

// Request byte 0: what the request asks for.
enum : uint8_t {
    kRequestResetDefaults = 2,     // the compiled defaults
    kRequestRefreshDevice = 3,     // the device configuration queried again
    kRequestResetAndRefresh = 4,   // defaults, the printer's settings, then the device query
};
// Request byte 1 holds this when a request is present.
constexpr uint8_t kRequestPresent = 1;

// The value stored where a request code names no value a model offers; the per-setting checks at
// the end of the merge replace it.
constexpr LONG_PTR kNoModelValue = -1;

// Writes tdmJobStacker (0) and the settings that request bytes 2-13 ask for, in byte order, into
// the context's device mode; a code of 0 leaves its group unchanged. Returns the request-mask
// bits of the settings written.
uint32_t DecodeCrossDriverRequest(PrinterContext* context, const uint8_t (&request)[kCrossDriverAreaSize]);

}  // namespace tavl
