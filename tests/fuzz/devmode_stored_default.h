// The printer's stored default device mode of the device-mode fuzz target, held in memory: it stands
// in for the spooler's copy (PrinterDefaultDevMode reads it instead of PRINTER_INFO_2), so that an
// input costs no registry write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::fuzz {

// Stores the bytes as SetPrinterW would: the first dmSize + dmDriverExtra bytes of the input (zeros
// past its end), in a block of exactly that size. False, storing nothing, when the spooler would
// refuse them (dmSize shorter than the fields up to dmDriverExtra).
bool StoreDefaultDevMode(const uint8_t* data, size_t size);

}  // namespace tavl::fuzz
