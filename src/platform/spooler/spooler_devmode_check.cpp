// IsValidDevmodeW: the structural check of a device mode's public part against the buffer that holds it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/kernel32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"

namespace tavl::platform::spooler {
namespace {

// dmSize and dmDriverExtra must be readable before anything else can be judged.
constexpr size_t kSizesEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

// The public layouts of the Windows NT generations (dmSpecVersion 0x320, 0x400 and 0x401). A later
// layout only grows at the end, so a larger public part holds every field of the newest.
constexpr WORD kKnownPublicSizes[] = {188, 212, sizeof(DEVMODEW)};
static_assert(sizeof(DEVMODEW) == 220, "the newest public layout is 220 bytes");

// A field that not every public layout holds: its dmFields bit and where it ends.
struct FieldReach {
    DWORD bit;
    size_t end;
};
constexpr FieldReach kLateFields[] = {
    {DM_ICMMETHOD, offsetof(DEVMODEW, dmICMMethod) + sizeof(DWORD)},
    {DM_ICMINTENT, offsetof(DEVMODEW, dmICMIntent) + sizeof(DWORD)},
    {DM_MEDIATYPE, offsetof(DEVMODEW, dmMediaType) + sizeof(DWORD)},
    {DM_DITHERTYPE, offsetof(DEVMODEW, dmDitherType) + sizeof(DWORD)},
    {DM_PANNINGWIDTH, offsetof(DEVMODEW, dmPanningWidth) + sizeof(DWORD)},
    {DM_PANNINGHEIGHT, offsetof(DEVMODEW, dmPanningHeight) + sizeof(DWORD)},
};

bool IsKnownPublicSize(WORD size) {
    for (WORD known : kKnownPublicSizes) {
        if (size == known) return true;
    }
    // Wide-character records are never of odd size: an odd dmSize is misaligned.
    return size > sizeof(DEVMODEW) && size % 2 == 0;
}

// A name field that fills all its characters gets its terminator in the last one.
void TerminateName(WCHAR* name, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (name[i] == 0) return;
    }
    name[count - 1] = 0;
}

BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace
}  // namespace tavl::platform::spooler

extern "C" {

BOOL IsValidDevmodeW(DEVMODEW* devmode, size_t bufferSize) {
    namespace check = tavl::platform::spooler;
    if (devmode == nullptr) return check::Refuse(ERROR_INVALID_PARAMETER);
    if (bufferSize < check::kSizesEnd) return check::Refuse(ERROR_INVALID_DATA);
    WORD size = 0;
    WORD extra = 0;
    std::memcpy(&size, reinterpret_cast<const BYTE*>(devmode) + offsetof(DEVMODEW, dmSize), sizeof size);
    std::memcpy(&extra, reinterpret_cast<const BYTE*>(devmode) + offsetof(DEVMODEW, dmDriverExtra), sizeof extra);
    if (!check::IsKnownPublicSize(size)) return check::Refuse(ERROR_INVALID_DATA);
    if (size_t{size} + extra > bufferSize) return check::Refuse(ERROR_INVALID_DATA);

    // Minor faults are mended: names without a terminator, and fields announced that the caller's
    // layout does not hold.
    check::TerminateName(devmode->dmDeviceName, CCHDEVICENAME);
    check::TerminateName(devmode->dmFormName, CCHFORMNAME);
    for (const check::FieldReach& field : check::kLateFields) {
        if (field.end > size) devmode->dmFields &= ~field.bit;
    }
    return TRUE;
}

}  // extern "C"
