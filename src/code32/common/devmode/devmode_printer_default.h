// The printer's stored default device mode as PRINTER_INFO_2 gives it.
#pragma once

#include "common/base/owned_handles.h"
#include "platform/base/win32.h"

namespace tavl {

struct PrinterContext;

// Reads PRINTER_INFO_2 of the context's printer and holds it for the scope; the block is freed in
// every case.
class PrinterDefaultDevMode {
public:
    explicit PrinterDefaultDevMode(const PrinterContext* context);

    // The stored device mode; null when the information cannot be read or holds none.
    const DEVMODEW* Get() const { return devmode_; }
    // The stored device mode has exactly this driver's public and private sizes, so its full
    // device mode (1,236 bytes) lies wholly inside the information block.
    bool HasDriverSizes() const;

private:
    MemoryBlock<BYTE> info_;
    const DEVMODEW* devmode_ = nullptr;
};

}  // namespace tavl
