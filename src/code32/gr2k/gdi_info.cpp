// The GDIINFO of a device record: resolution, printable area, colour depth and halftoning.
#include <algorithm>
#include <cstring>

#include "gr2k/device_info.h"
#include "gr2k/device_record.h"

namespace tavl::gr {
namespace {

// {minimum resolution, pattern size}, largest first; below the last row the size is 3.
struct HalftoneStep {
    ULONG minimumDpi;
    ULONG patternSize;
};
// Row order matters: HalftonePatternSize takes the first row whose minimum the resolution reaches,
// so 1200 dpi gives 11 and 1199 dpi gives 9. A lower minimum placed earlier would hide the rows
// after it.
constexpr HalftoneStep kHalftoneSteps[] = {
    {2400, 15},
    {1800, 13},
    {1200, 11},
    {900, 9},
    {400, 7},
    {180, 5},
};
constexpr ULONG kSmallestPattern = 3;

struct ColourDepth {
    ULONG bitsPerPixel;
    ULONG planes;
    ULONG colours;
    ULONG paletteRegisters;
};
constexpr ColourDepth kMonochrome{1, 1, 2, 2};
constexpr ColourDepth kMonochromeWithColour{1, 1, 8, 20};
constexpr ColourDepth kTrueColour{24, 1, 0xFFFFFF, 0xFFFFFF};
constexpr ColourDepth kThreePlanes{8, 3, 0xFFFFFF, 0xFFFFFF};

// A nonzero rasterMode decides alone; colourProcess and colour count only when it is 0. Any
// process other than 1 or 2 falls back to three planes.
ColourDepth DepthOf(const DeviceRecord& record) {
    if (record.rasterMode != 0) return IsMonochromeRaster(record) ? kMonochrome : kThreePlanes;
    switch (record.colourProcess) {
        case 1: return record.colour == 2 ? kMonochromeWithColour : kMonochrome;
        case 2: return kTrueColour;
        default: return kThreePlanes;
    }
}

// The device's primaries and dyes.
constexpr COLORINFO kDeviceColours = {
    .Red = {6380, 3350, 0},
    .Green = {2345, 6075, 0},
    .Blue = {1410, 932, 0},
    .Cyan = {2000, 2450, 0},
    .Magenta = {5210, 2100, 0},
    .Yellow = {4750, 5100, 0},
    .AlignmentWhite = {3127, 3290, 0},
    .RedGamma = 12500,
    .GreenGamma = 12500,
    .BlueGamma = 12500,
    .MagentaInCyanDye = 585,
    .YellowInCyanDye = 120,
    .CyanInMagentaDye = 0,
    .YellowInMagentaDye = 0,
    .CyanInYellowDye = 0,
    .MagentaInYellowDye = 10000,
};

constexpr ULONG kGdiInfoVersion = 0x500;
constexpr ULONG kTextCaps = 0x581F;
constexpr int16_t kPrintAreaMillimetres = 2;
constexpr ULONG kStyleStepsPerInch = 25;  // a style unit of about a millimetre

// A printable size in 0.1 mm as GDIINFO wants it: millimetres for print area 2, else minus micrometres.
ULONG PhysicalSize(int32_t tenthMm, int16_t printArea) {
    // 2159 tenths gives 215 for print area 2, the fraction being dropped, and -215900 otherwise.
    // The cast keeps the bits of the negative number, whose sign tells GDI that the unit is
    // micrometres.
    const int32_t value = printArea == kPrintAreaMillimetres ? tenthMm / 10 : -(tenthMm * 100);
    return static_cast<ULONG>(value);
}

}  // namespace

// 600 dpi gives 24 dots. Below 25 dpi the division would give 0, so 1 is returned: the result
// becomes denStyleStep, a denominator.
ULONG StyleStepDots(ULONG resolution) { return resolution >= kStyleStepsPerInch ? resolution / kStyleStepsPerInch : 1; }

ULONG HalftonePatternSize(ULONG xDpi, ULONG yDpi, int reduce) {
    // The coarser axis decides: 1200 by 600 dpi is treated as 600 and gives 7.
    const ULONG dpi = std::min(xDpi, yDpi);
    ULONG size = kSmallestPattern;
    for (const HalftoneStep& step : kHalftoneSteps) {
        if (dpi >= step.minimumDpi) {
            size = step.patternSize;
            break;
        }
    }
    // The sizes are odd and two apart, so taking 2 off moves one step down: 600 dpi gives 5
    // instead of 7, and the smallest pattern becomes 1.
    return reduce ? size - 2 : size;
}

// Reads the page geometry and resolution from the record, so both must be set before the call.
void FillGdiInfo(DeviceRecord* record, ULONG size, GDIINFO* gdiInfo) {
    const PageGeometry& page = record->page;
    const ULONG dpi = record->resolution;
    const ColourDepth depth = DepthOf(*record);
    // Zeroed first, so that fields not set below reach the caller as 0.
    GDIINFO info{};
    info.ulVersion = kGdiInfoVersion;
    info.ulTechnology = DT_RASPRINTER;
    info.ulHorzSize = PhysicalSize(page.printableWidthTenthMm, record->printArea);
    info.ulVertSize = PhysicalSize(page.printableLengthTenthMm, record->printArea);
    info.ulHorzRes = static_cast<ULONG>(page.printableWidthDots);
    info.ulVertRes = static_cast<ULONG>(page.printableLengthDots);
    // The call also changes the record: the surface takes the printable size in dots reported
    // here.
    record->surfaceWidth = info.ulHorzRes;
    record->surfaceHeight = info.ulVertRes;
    info.cBitsPixel = depth.bitsPerPixel;
    info.cPlanes = depth.planes;
    info.ulNumColors = depth.colours;
    info.ulNumPalReg = depth.paletteRegisters;
    info.ulLogPixelsX = dpi;
    info.ulLogPixelsY = dpi;
    info.ulAspectX = dpi;
    info.ulAspectY = dpi;
    // The diagonal resolution, with 1.414 for the square root of 2 in integer arithmetic: 600 dpi
    // gives 848.
    info.ulAspectXY = dpi * 1414 / 1000;
    info.flTextCaps = kTextCaps;
    info.xStyleStep = 1;
    info.yStyleStep = 1;
    // Each pixel advances a styled line by 1/denStyleStep of a style unit, so at 600 dpi a unit
    // lasts 24 pixels.
    info.denStyleStep = static_cast<LONG>(StyleStepDots(dpi));
    info.ptlPhysOffset = {page.offsetXDots, page.offsetYDots};
    info.szlPhysSize = {page.physicalWidthDots, page.physicalLengthDots};
    info.ciDevice = kDeviceColours;
    info.ulPrimaryOrder = PRIMARY_ORDER_CBA;
    info.ulHTPatternSize = HalftonePatternSize(dpi, dpi, 0);
    info.ulHTOutputFormat = IsMonochromeRaster(*record) ? HT_FORMAT_1BPP : HT_FORMAT_24BPP;
    info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
    // The caller's buffer may be shorter or longer than GDIINFO: a shorter one gets only the
    // leading fields, and bytes beyond the structure are left untouched.
    std::memcpy(gdiInfo, &info, std::min<size_t>(size, sizeof info));
}

}  // namespace tavl::gr
