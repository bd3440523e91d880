// One setting of each store that the tests of applying and closing a sheet change: the device mode
// proper, the settings INI, the printer data.
#pragma once

#include <cstdint>

namespace tavl::test {

inline constexpr uint16_t kDocumentSetting = 209;  // a setting of the device mode proper (tdmPrnMethod)
inline constexpr uint16_t kDocumentText = 869;  // an extended setting stored in the settings INI
inline constexpr uint16_t kDeviceSetting = 10110;  // a printer-level setting stored in printer data

}  // namespace tavl::test
