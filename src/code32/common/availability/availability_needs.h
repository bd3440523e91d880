// Operations of other areas that the availability queries call.
#pragma once

#include "common/capabilities/capability_values.h"

namespace tavl {

// GetCapabilityValues' answer when the values are in the buffer (or there are none).
constexpr int kCapabilityValuesRead = kCapabilityValuesCopied;

}  // namespace tavl
