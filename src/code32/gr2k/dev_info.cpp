// The DEVINFO of a device record: graphics capabilities, default fonts, dithering and palette.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "gr2k/charset_code_pages.h"
#include "gr2k/device_info.h"
#include "gr2k/device_record.h"

namespace tavl::gr {
namespace {

// Builds the DEVINFO that describes a device record to the engine. FillDevInfo gathers
// capabilities, default fonts, dither format and palette in a local structure and copies it out at
// the end. Raster or vector mode picks the base capabilities, while the monochrome raster test
// decides dithering and palette together. The palette handle stays in the record, which owns it.
constexpr FLONG kRasterCaps = GCAPS_HALFTONE | GCAPS_COLOR_DITHER | GCAPS_MONO_DITHER;
constexpr FLONG kVectorCaps =
    GCAPS_BEZIERS | GCAPS_GEOMETRICWIDE | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE;
static_assert(kRasterCaps == 0x430 && kVectorCaps == 0x1F);

constexpr char16_t kDefaultFace[] = u"\u660E\u671D";  // Mincho
constexpr LONG kNormalWeight = 400;
constexpr BYTE kOutPrecision = 1;
constexpr BYTE kClipPrecision = 2;
constexpr BYTE kPitchAndFamily = 0x11;
constexpr ULONG kPaletteColours[] = {0x000000, 0xFFFFFF};

FLONG GraphicsCaps(const DeviceRecord& record) {
    FLONG caps = record.rasterMode != 0 ? kRasterCaps : kVectorCaps;
    if (record.emfSpooling == 0) caps |= GCAPS_DONTJOURNAL;
    if (record.colour == 2 && record.colourMatching == 1 && record.icmType == 1) caps |= GCAPS_ICM;
    if (IsMonochromeRaster(record)) caps |= GCAPS_FORCEDITHER;
    return caps;
}

// The device's own default font: vector mode, language 0 and the device-font switch on.
bool HasDeviceDefaultFont(const DeviceRecord& record) {
    return record.rasterMode == 0 && record.language == 0 && record.deviceFontSwitch != 0;
}

LOGFONTW DeviceDefaultFont(ULONG dpi) {
    LOGFONTW font{};
    // 10.5 points in dots, in whole numbers: at 600 dpi (6000 + 300) / 72 gives a height of 87,
    // and the width is then 43.
    font.lfHeight = static_cast<LONG>((dpi * 10 + dpi / 2) / 72);
    font.lfWidth = font.lfHeight / 2;
    font.lfWeight = kNormalWeight;
    font.lfOutPrecision = kOutPrecision;
    font.lfClipPrecision = kClipPrecision;
    font.lfPitchAndFamily = kPitchAndFamily;
    // The range includes the terminating null of the face name.
    std::copy(std::begin(kDefaultFace), std::end(kDefaultFace), font.lfFaceName);
    return font;
}

BYTE CurrentCharset() {
    CharsetCodePage pair{};
    // A code page missing from the table falls back to character set 0. The listed character sets
    // go up to 238, so the cast to BYTE loses nothing.
    return LookupCharsetCodePage(GetCurrentCodePage(), &pair, CharsetLookup::ByCodePage) ? static_cast<BYTE>(pair.charset)
                                                                                          : 0;
}

// The default palette: two indexed colours for monochrome raster, else BGR. The colour words are
// staged in the pool for the call.
HPALETTE CreateDefaultPalette(DeviceRecord* record) {
    // FillDevInfo uses the same test for the 1-bit dither format, so that format comes with the
    // black and white palette.
    if (!IsMonochromeRaster(*record)) return EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    auto* colours = static_cast<ULONG*>(AllocFromPool(record->pool, sizeof kPaletteColours));
    if (!colours) return nullptr;
    std::memcpy(colours, kPaletteColours, sizeof kPaletteColours);
    HPALETTE palette = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
    FreeToPool(record->pool, colours);
    return palette;
}

}  // namespace

BOOL FillDevInfo(DeviceRecord* record, ULONG size, DEVINFO* devInfo, ULONG halftonePatternSize) {
    DEVINFO info{};
    info.flGraphicsCaps = GraphicsCaps(*record);
    if (HasDeviceDefaultFont(*record)) info.lfDefaultFont = DeviceDefaultFont(record->resolution);
    info.lfAnsiVarFont = info.lfDefaultFont;
    info.lfAnsiFixFont = info.lfDefaultFont;
    // Set after the two copies above, so the ANSI fonts keep character set 0. It is set even when
    // the device has no default font and the rest of the structure is zero.
    info.lfDefaultFont.lfCharSet = CurrentCharset();
    if (IsMonochromeRaster(*record)) {
        info.iDitherFormat = BMF_1BPP;
        // Gives an even cell larger than the pattern: size 8 gives 2 * (4 + 1) = 10, and size 7
        // gives 2 * (3 + 1) = 8.
        info.cxDither = static_cast<USHORT>(2 * (halftonePatternSize / 2 + 1));
        info.cyDither = info.cxDither;
    } else {
        info.iDitherFormat = BMF_24BPP;
    }
    if (record->palette) {
        EngDeletePalette(record->palette);
        // Cleared at once, because creating the new palette can fail and DrvEnablePDEV's failure
        // path deletes whatever handle the record still holds.
        record->palette = nullptr;
    }
    record->palette = CreateDefaultPalette(record);
    if (!record->palette) return FALSE;
    info.hpalDefault = record->palette;
    // On failure above, the caller's buffer is left untouched. The font count is still 0 here;
    // LoadDeviceFonts writes it after this copy, so the order of the two matters.
    std::memcpy(devInfo, &info, std::min<size_t>(size, sizeof info));
    return TRUE;
}

}  // namespace tavl::gr
