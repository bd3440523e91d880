// Device modes as callers hand them over, each placed at the end of a guarded buffer that holds no
// more than the caller announces and no more than this driver's full device mode (1,236 bytes): a
// driver that reads further stops the test with a fault.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/spooler/devmode.h"
#include "support/guarded_bytes.h"

namespace tavl::test {

inline constexpr size_t kDriverPublicSize = 220;
inline constexpr size_t kDriverPrivateSize = 1016;
inline constexpr size_t kDriverFullSize = kDriverPublicSize + kDriverPrivateSize;
// dmSize and dmDriverExtra must be readable before a device mode can be judged at all.
inline constexpr size_t kDevModeSizesEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

struct CallerDevModeCase {
    const char* name;
    WORD dmSize;
    WORD dmDriverExtra;
    // The public fields are merged (the device mode is sound and not of the oldest layout); for
    // garbage bytes nothing is said.
    bool publicTaken;
    // A layout this driver writes, in which an output may be handed back.
    bool driverLayout = false;
    // The bytes the caller's buffer holds; 0: what the sizes announce, at most the full device mode.
    size_t held = 0;
    // The bytes are random (the sizes above stay); otherwise the printer's own device mode.
    bool garbage = false;
};

// Layouts this driver writes, as controls, and sizes that announce more than the buffer holds.
inline const CallerDevModeCase kCallerDevModeCases[] = {
    {"the driver's full layout", 220, 1016, true, true},
    {"an older public layout with the private part", 212, 1016, true, true},
    {"the oldest public layout alone", 188, 0, false, true},
    {"a private part announced as 65,535 bytes", 220, 65535, true},
    {"a private part announced as 65,535 bytes, the public part alone held", 220, 65535, true, false, 220},
    {"a foreign private part of 2,000 bytes, the public part alone held", 220, 2000, true, false, 220},
    {"a public part announced as 65,534 bytes", 65534, 0, true},
    {"a larger public part with this driver's private part behind it", 1000, 1016, true},
    {"a public part one byte larger with this driver's private part", 222, 1016, true},
    {"an odd public size with a private part of 65,535", 221, 65535, false},
    {"sizes of 0 and 65,535", 0, 65535, false},
    {"sizes of 65,535 each", 65535, 65535, false},
    {"only the sizes held", 0, 0, false},
    {"garbage bytes announcing the full layout", 220, 1016, false, false, 0, true},
    {"garbage bytes announcing 65,535 private bytes", 220, 65535, false, false, 0, true},
    {"garbage bytes announcing a public part of 65,534", 65534, 65535, false, false, 0, true},
};

// The case's bytes in a guarded buffer: the base device mode (or random bytes) with the case's sizes.
inline std::unique_ptr<GuardedBytes> PlaceCallerDevMode(const CallerDevModeCase& row, const uint8_t* base,
                                                        size_t baseSize, uint32_t seed = 1) {
    const size_t announced = size_t{row.dmSize} + row.dmDriverExtra;
    const size_t held = row.held ? row.held : std::max(kDevModeSizesEnd, std::min(announced, kDriverFullSize));
    std::vector<uint8_t> bytes(held, 0);
    if (row.garbage) {
        std::mt19937 random(seed);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    } else {
        std::memcpy(bytes.data(), base, std::min(held, baseSize));
    }
    std::memcpy(bytes.data() + offsetof(DEVMODEW, dmSize), &row.dmSize, sizeof row.dmSize);
    std::memcpy(bytes.data() + offsetof(DEVMODEW, dmDriverExtra), &row.dmDriverExtra, sizeof row.dmDriverExtra);
    return std::make_unique<GuardedBytes>(bytes.data(), bytes.size());
}

}  // namespace tavl::test
