// libFuzzer target of IsValidDevmodeW: any bytes as a device mode in a buffer of exactly their size,
// so that a read past the buffer shows under ASan; a device mode it accepts must hold what it checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"

namespace {

template <size_t N>
bool HasTerminator(const WCHAR (&name)[N]) {
    for (WCHAR c : name) {
        if (c == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    if (!IsValidDevmodeW(size == 0 ? nullptr : devmode, size)) return 0;
    WORD publicSize = 0;
    WORD extra = 0;
    std::memcpy(&publicSize, bytes.data() + offsetof(DEVMODEW, dmSize), sizeof publicSize);
    std::memcpy(&extra, bytes.data() + offsetof(DEVMODEW, dmDriverExtra), sizeof extra);
    if (size_t{publicSize} + extra > size || publicSize < 188) std::abort();
    if (!HasTerminator(devmode->dmDeviceName) || !HasTerminator(devmode->dmFormName)) std::abort();
    return 0;
}
