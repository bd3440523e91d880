// SetICMMode on printer contexts: colour matching by the driver through its colour-transform hooks
// when the device mode and the driver ask for it, identity matching by the system otherwise.
#include <array>
#include <cstdint>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_icm.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {
namespace {

using CreateTransformHook = HANDLE (*)(DHPDEV, LOGCOLORSPACEW*, LPVOID, ULONG, LPVOID, ULONG, LPVOID, ULONG, DWORD);
using DeleteTransformHook = BOOL (*)(DHPDEV, HANDLE);

// The printer's output profile: no profile is associated with printers here, so GDI hands over the
// standard one, an ICC version 2.1 header of an RGB printer profile (big-endian fields) without tags.
constexpr std::array<uint8_t, 132> kOutputProfile = [] {
    std::array<uint8_t, 132> bytes{};
    auto put = [&bytes](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    put(0, 132);                                      // profile size
    put(8, 0x02100000);                               // version 2.1
    put(12, 0x70727472);                              // class 'prtr'
    put(16, 0x52474220);                              // colour space 'RGB '
    put(20, 0x58595A20);                              // connection space 'XYZ '
    put(36, 0x61637370);                              // 'acsp'
    put(64, 1);                                       // relative colorimetric intent
    put(68, 0x0000F6D6);                              // D50 illuminant
    put(72, 0x00010000);
    put(76, 0x0000D32D);
    return bytes;                                     // tag count 0 at 128
}();

// The sRGB colour space of a context whose application chose none.
LOGCOLORSPACEW StandardColourSpace() {
    LOGCOLORSPACEW space{};
    space.lcsSignature = LCS_SIGNATURE;
    space.lcsVersion = 0x400;
    space.lcsSize = sizeof space;
    space.lcsCSType = LCS_sRGB;
    space.lcsIntent = LCS_GM_IMAGES;
    return space;
}

// Whether the driver matches colours for this context: its device mode names the driver or the
// device as the ICM method, and the driver reports ICM support.
bool DeviceMatchesColours(const PrinterDc& context) {
    const auto* devMode = reinterpret_cast<const DEVMODEW*>(context.devMode.data());
    if (context.devMode.size() < sizeof(DEVMODEW) || !(devMode->dmFields & DM_ICMMETHOD)) return false;
    const bool byDevice = devMode->dmICMMethod == DMICMMETHOD_DRIVER || devMode->dmICMMethod == DMICMMETHOD_DEVICE;
    return byDevice && (context.host->DevInfo().flGraphicsCaps & GCAPS_ICM) != 0;
}

template <typename Hook>
Hook IcmHook(const PrinterDc& context, ULONG index) {
    return reinterpret_cast<Hook>(reinterpret_cast<void (*)()>(context.host->Hook(index)));
}

}  // namespace

bool TurnIcmOn(PrinterDc& context) {
    if (context.icmOn) return true;
    if (DeviceMatchesColours(context)) {
        auto create = IcmHook<CreateTransformHook>(context, INDEX_DrvIcmCreateColorTransform);
        if (!create) return false;
        LOGCOLORSPACEW space = StandardColourSpace();
        std::array<uint8_t, kOutputProfile.size()> profile = kOutputProfile;
        context.colourTransform = create(context.host->Device(), &space, nullptr, 0, profile.data(),
                                         static_cast<ULONG>(profile.size()), nullptr, 0, 0);
        if (!context.colourTransform) return false;
    }
    context.icmOn = true;
    return true;
}

void TurnIcmOff(PrinterDc& context) {
    if (context.colourTransform) {
        if (auto remove = IcmHook<DeleteTransformHook>(context, INDEX_DrvIcmDeleteColorTransform)) {
            remove(context.host->Device(), context.colourTransform);
        }
        context.colourTransform = nullptr;
    }
    context.icmOn = false;
}

void ApplyDevModeIcmMethod(PrinterDc& context) {
    const auto* devMode = reinterpret_cast<const DEVMODEW*>(context.devMode.data());
    if (context.devMode.size() >= sizeof(DEVMODEW) && (devMode->dmFields & DM_ICMMETHOD) &&
        devMode->dmICMMethod != DMICMMETHOD_NONE) {
        TurnIcmOn(context);
    }
}

}  // namespace tavl::platform::printing

using namespace tavl::platform::printing;

extern "C" {

WINAPI_EXPORT int SetICMMode(HDC dc, int mode) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (mode) {
    case ICM_QUERY:
        return context->icmOn ? ICM_ON : ICM_OFF;
    case ICM_ON:
        return TurnIcmOn(*context) ? 1 : 0;
    case ICM_OFF:
    case ICM_DONE_OUTSIDEDC:
        TurnIcmOff(*context);
        return 1;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

}  // extern "C"
