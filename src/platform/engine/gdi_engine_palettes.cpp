// Engine palettes and the engine's code pages.
#include "engine/gdi_engine_objects.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {
namespace {

// The most colours an indexed palette holds.
constexpr ULONG kMaxPaletteColours = 65536;
constexpr UINT kJapaneseCodePage = 932;
constexpr USHORT kDefaultOemCodePage = 437;

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

// Checks the input before anything enters the table, so a refused call returns null and leaves no
// palette behind. An indexed palette takes 1 to 65536 colours and copies them, so the caller may
// free its array.
HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen, FLONG flBlue) {
    auto palette = std::make_unique<EnginePalette>();
    palette->mode = iMode;
    switch (iMode) {
        case PAL_INDEXED:
            if (cColors == 0 || cColors > kMaxPaletteColours || !pulColors) return nullptr;
            palette->colours.assign(pulColors, pulColors + cColors);
            break;
        case PAL_BITFIELDS:
            // The masks are stored in the order red, green, blue, and cColors and pulColors are
            // ignored.
            palette->colours = {flRed, flGreen, flBlue};
            break;
        case PAL_RGB:
        case PAL_BGR:
            break;
        default:
            return nullptr;
    }
    return reinterpret_cast<HPALETTE>(EnginePalettes().Add(std::move(palette)));
}

// Handle values are not reused, so deleting the same palette twice returns FALSE the second time.
BOOL EngDeletePalette(HPALETTE hpal) { return EnginePalettes().Remove(HandleId(hpal)) ? TRUE : FALSE; }

void EngGetCurrentCodePage(USHORT* OemCodePage, USHORT* AnsiCodePage) {
    const UINT ansi = GetACP();
    if (AnsiCodePage) *AnsiCodePage = static_cast<USHORT>(ansi);
    // Code page 932 serves as both ANSI and OEM page, so it is returned for both. Any other ANSI
    // page, such as 1252, is paired with 437.
    if (OemCodePage) *OemCodePage = ansi == kJapaneseCodePage ? static_cast<USHORT>(ansi) : kDefaultOemCodePage;
}
