// Device modes that come from callers: whether one is sound enough to read at all, whether its
// sizes are a layout this driver writes, and how far this driver reads it.
#include "common/devmode/caller_devmode.h"

#include <algorithm>
#include <cstring>

#include "common/base/owned_handles.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

// The public layouts older than this driver's own that a caller may still hand over.
constexpr WORD kOlderPublicSizes[] = {188, 212};

// dmSize and dmDriverExtra must be read before anything else can be judged.
constexpr size_t kSizesEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

bool IsOlderPublicSize(WORD size) {
    for (WORD older : kOlderPublicSizes) {
        if (size == older) return true;
    }
    return false;
}

}  // namespace

const DEVMODEW* SoundCallerDevMode(const DEVMODEW* devmode) {
    if (devmode == nullptr) return nullptr;
    // The copy is as long as the public part the caller announces and holds what this driver may
    // read of it; without a private part in the copy, the check judges the public part alone,
    // which is all it ever reads.
    const size_t announced = std::max<size_t>(devmode->dmSize, kSizesEnd);
    const size_t readable = std::min<size_t>(announced, devmode::kPublicSize);
    MemoryBlock<BYTE[]> copy = AllocArrayBlock<BYTE>(announced);
    if (!copy) return nullptr;
    std::memcpy(copy.get(), devmode, readable);
    DEVMODEW* publicPart = reinterpret_cast<DEVMODEW*>(copy.get());
    publicPart->dmDriverExtra = 0;
    return IsValidDevmodeW(publicPart, announced) ? devmode : nullptr;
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

size_t ReadableCallerDevModeBytes(const DEVMODEW* devmode) {
    if (devmode == nullptr) return 0;
    if (IsKnownDevModeLayout(devmode)) return size_t{devmode->dmSize} + devmode->dmDriverExtra;
    return std::clamp<size_t>(devmode->dmSize, kSizesEnd, devmode::kPublicSize);
}

DriverDevModeBlock CopySoundCallerDevMode(const DEVMODEW* devmode) {
    if (!SoundCallerDevMode(devmode)) return {};
    DriverDevModeBlock copy = AllocDriverDevMode();
    if (copy) std::memcpy(copy->bytes, devmode, ReadableCallerDevModeBytes(devmode));
    return copy;
}

}  // namespace tavl
