// One use of a device-query library: loaded, initialised, the printer's device opened, and all of
// it closed and freed again when the session ends.
#pragma once

#include <cstdint>

#include "common/base/owned_handles.h"
#include "common/bidi/bidi_query.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

class BidiSession {
public:
    BidiSession() = default;
    ~BidiSession();
    BidiSession(const BidiSession&) = delete;
    BidiSession& operator=(const BidiSession&) = delete;

    // Loads the generation's library from the system folder (the Windows 9x build with flag
    // kBidiWindows9xLibrary on that platform) and lets its entry fill the process-wide table.
    bool Load(BidiGeneration generation, uint16_t flags);
    // Opens the context's printer; true when the device answered with a non-zero status.
    bool Open(PrinterContext* context);

    const BidiApiTable& Api() const { return GetBidiApiTable(); }
    HANDLE Device() const { return device_; }

private:
    LibraryHandle library_;
    HANDLE device_ = nullptr;
};

}  // namespace tavl
