// The stored default of the device-mode fuzz target: this file defines PrinterDefaultDevMode in
// place of the driver's, which asks the spooler, and is linked before the driver's library.
#include "devmode_stored_default.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_printer_default.h"

namespace tavl::fuzz {
namespace {

constexpr size_t kSizeField = 68;   // dmSize
constexpr size_t kExtraField = 70;  // dmDriverExtra

std::unique_ptr<uint8_t[]> g_stored;

uint16_t ReadU16(const uint8_t* data, size_t size, size_t at) {
    uint8_t bytes[2] = {};
    for (size_t i = 0; i < 2; ++i) bytes[i] = at + i < size ? data[at + i] : 0;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

bool StoreDefaultDevMode(const uint8_t* data, size_t size) {
    g_stored.reset();
    const uint16_t dmSize = ReadU16(data, size, kSizeField);
    if (dmSize < kExtraField + 2) return false;
    const size_t total = size_t{dmSize} + ReadU16(data, size, kExtraField);
    g_stored = std::make_unique<uint8_t[]>(total);  // zeroed
    std::memcpy(g_stored.get(), data, std::min(size, total));
    return true;
}

}  // namespace tavl::fuzz

namespace tavl {

PrinterDefaultDevMode::PrinterDefaultDevMode(const PrinterContext*)
    : devmode_(reinterpret_cast<const DEVMODEW*>(fuzz::g_stored.get())) {}

// As the driver's: the stored device mode has exactly this driver's sizes.
bool PrinterDefaultDevMode::HasDriverSizes() const {
    return devmode_ && devmode_->dmSize == GetPublicDevModeSize() && devmode_->dmDriverExtra == GetPrivateDevModeSize();
}

}  // namespace tavl
