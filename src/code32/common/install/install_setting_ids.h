// Ids of the identity and authentication settings the install code writes.
#pragma once

#include <cstdint>

namespace tavl::install_setting {

constexpr uint16_t kUserId = 202;             // tdmUserID
constexpr uint16_t kUserCode = 203;           // tdmUserCode
constexpr uint16_t kOwnerName = 204;          // tdmOwnerName
constexpr uint16_t kAuthUserName = 1027;      // wdmAuthenticationUserName
constexpr uint16_t kNetworkKey = 1029;        // wdmAuthenticationNetworkKey
constexpr uint16_t kLogCodeUse = 10002;       // tdmLogCodeUse
constexpr uint16_t kLogCode = 10003;          // tdmLogCode
constexpr uint16_t kAuthMode = 10354;         // tdmPrnFuncAuthenticationMode
constexpr uint16_t kAuthSecureMode = 10355;   // tdmPrnFuncAuthenticationSecureMode

}  // namespace tavl::install_setting
