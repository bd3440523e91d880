// Which authentication texts of the device mode are filled in.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Bits of the mask and the answer.
enum : uint32_t {
    kAuthenticationUserName = 1,    // wdmAuthenticationUserName (1027)
    kAuthenticationPassword = 2,    // wdmAuthenticationPassword (1028)
    kAuthenticationNetworkKey = 4,  // wdmAuthenticationNetworkKey (1029), only in secure mode
};

// 0 when authentication (setting 10354) is off; otherwise each bit of the mask whose text is not
// empty, the network key only while the secure mode (10355) is on.
uint32_t GetAuthenticationFieldsPresent(PrinterContext* context, uint32_t mask);

}  // namespace tavl
