// Device modes that come from callers: whether one is sound enough to read at all, and whether its
// sizes are a layout this driver writes.
#include "common/devmode/caller_devmode.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/devmode/devmode_layout.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

// The public layouts older than this driver's own that a caller may still hand over.
constexpr WORD kOlderPublicSizes[] = {188, 212};

bool IsOlderPublicSize(WORD size) {
    for (WORD older : kOlderPublicSizes) {
        if (size == older) return true;
    }
    return false;
}

}  // namespace

const DEVMODEW* SoundCallerDevMode(const DEVMODEW* devmode) {
    if (devmode == nullptr) return nullptr;
    const size_t size = size_t{devmode->dmSize} + devmode->dmDriverExtra;
    MemoryBlock<BYTE[]> copy = AllocArrayBlock<BYTE>(size == 0 ? 1 : size);
    if (!copy) return nullptr;
    std::memcpy(copy.get(), devmode, size);
    return IsValidDevmodeW(reinterpret_cast<DEVMODEW*>(copy.get()), size) ? devmode : nullptr;
}

bool IsFullDevModeLayout(const DEVMODEW* devmode) {
    return devmode != nullptr && devmode->dmSize == devmode::kPublicSize &&
           devmode->dmDriverExtra == devmode::kPrivateSize;
}

bool IsKnownDevModeLayout(const DEVMODEW* devmode) {
    if (devmode == nullptr) return false;
    if (devmode->dmSize == devmode::kPublicSize) return IsFullDevModeLayout(devmode);
    return IsOlderPublicSize(devmode->dmSize) &&
           (devmode->dmDriverExtra == 0 || devmode->dmDriverExtra == devmode::kPrivateSize);
}

}  // namespace tavl
