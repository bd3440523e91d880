// The device item numbers of the bidirectional queries that the tests of several files set and read.
#pragma once

#include <cstdint>

namespace tavl {

inline constexpr uint16_t kTrayField3 = 10111;   // tray code 3
inline constexpr uint16_t kTrayField4 = 10112;   // tray code 4
inline constexpr uint16_t kTrayField1 = 10138;   // tray code 1
inline constexpr uint16_t kTrayLock3 = 10239;
inline constexpr uint16_t kTrayMedia3 = 10207;
inline constexpr uint16_t kOptionCode1 = 10014;
inline constexpr uint16_t kOptionCode16 = 10021;
inline constexpr uint16_t kMemory = 10012;
inline constexpr uint16_t kMemoryType = 10013;
inline constexpr uint16_t kCoverDefTray = 10276;
inline constexpr uint16_t kMpDefTray = 10277;
inline constexpr uint16_t kChapterSep1 = 10285;
inline constexpr uint16_t kTotalCounter = 10289;

}  // namespace tavl
