// Whether the page fits the device's dot limit at the chosen resolution, and whether the output
// paper is large.
#include "common/computed/dot_limits.h"

#include <algorithm>
#include <cstdint>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/paper_geometry.h"
#include "common/devmode/resolution_items.h"
#include "common/settings/setting_access.h"
#include "platform/devmode.h"

namespace tavl {
namespace {

constexpr uint16_t kSettingPaperSize = 8;          // dmPaperSize
constexpr uint16_t kSettingSrcLengthDot = 40;      // tdmSrcPaperLengthDot
constexpr uint16_t kSettingSrcWidthDot = 41;       // tdmSrcPaperWidthDot
constexpr uint16_t kSettingOutPaperSize = 46;      // tdmOutPaperSize
constexpr uint16_t kSettingDstLengthDot = 47;      // tdmDstPaperLengthDot
constexpr uint16_t kSettingDstWidthDot = 48;       // tdmDstPaperWidthDot
constexpr uint16_t kSettingFuncSelectScale = 55;   // tdmFuncSelectScale
constexpr uint16_t kSettingFuncSelectNup = 56;     // tdmFuncSelectNup
constexpr uint16_t kSettingScaleType = 87;         // tdmScaleType
constexpr uint16_t kSettingScaleH = 89;            // tdmScaleH
constexpr uint16_t kSettingScaleV = 90;            // tdmScaleV
constexpr uint16_t kSettingNupPostKind = 91;       // tdmNUPPOSTKind
constexpr uint16_t kSettingNupType = 92;           // tdmNUPType
constexpr uint16_t kSettingOutLengthMm = 596;      // tdmDstPaperLengthMM
constexpr uint16_t kSettingOutWidthMm = 597;       // tdmDstPaperWidthMM

constexpr LONG_PTR kScaleFitToPaper = 2;
constexpr LONG_PTR kScaleUniform = 1;
constexpr LONG_PTR kPosterKind = 9;
constexpr LONG_PTR kPosterLayoutBase = 32768;

constexpr uint32_t kPaperBorder = 30;             // 3 mm in 0.1 mm
constexpr uint32_t kLargePaperArea = 62906;       // in mm2 (0.01 of the 0.1 mm product)

}  // namespace

bool IsDestPaperWithinDotLimit(PrinterContext* context) {
    const auto width = static_cast<uint32_t>(GetItemValue(context, kSettingDstWidthDot));
    const auto length = static_cast<uint32_t>(GetItemValue(context, kSettingDstLengthDot));
    return width <= kMaxPageDots && length <= kMaxPageDots;
}

bool IsSourcePaperWithinDotLimit(PrinterContext* context) {
    int64_t width = static_cast<int32_t>(GetItemValue(context, kSettingSrcWidthDot));
    int64_t length = static_cast<int32_t>(GetItemValue(context, kSettingSrcLengthDot));
    const LONG_PTR scaleType = GetItemValue(context, kSettingScaleType);
    const LONG_PTR nupType = GetItemValue(context, kSettingNupType);
    if (GetItemValue(context, kSettingFuncSelectScale) != 0 && scaleType != kScaleFitToPaper) {
        const LONG_PTR scaleH = GetItemValue(context, kSettingScaleH);
        length = length * (scaleType == kScaleUniform ? scaleH : GetItemValue(context, kSettingScaleV)) / 100;
        width = width * scaleH / 100;
    } else if (GetItemValue(context, kSettingFuncSelectNup) != 0 &&
               GetItemValue(context, kSettingNupPostKind) == kPosterKind && nupType > kPosterLayoutBase) {
        const LONG_PTR sheets = nupType - kPosterLayoutBase;
        if (sheets == 1) {
            // The shorter side doubles (the length when the sides are equal).
            if (width < length) {
                width *= 2;
            } else {
                length *= 2;
            }
        } else {
            width *= sheets;
            length *= sheets;
        }
    }
    return width <= kMaxPageDots && length <= kMaxPageDots;
}

LONG_PTR GetResolutionCap(PrinterContext* context, int flag) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (devmode == nullptr) return 0;
    if (flag) {
        SyncPrintQualityFromResolution(devmode, context);
    } else {
        SyncResolutionFromPrintQuality(devmode, context);
    }
    const DWORD fields = GetPublicDevMode(devmode)->dmFields;
    if (!flag && (fields & DM_PAPERLENGTH) && (fields & DM_PAPERWIDTH)) {
        SetSourcePaperItemsFromDmSize(devmode, context);
    } else {
        ComputeSourcePaperGeometryUpright(GetItemValue(context, kSettingPaperSize), kSettingPaperSize, context, devmode);
    }
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context,
                                      devmode);
    const bool fits = ReadPrintQualityItem(context) == kCappedResolution ||
                      (IsDestPaperWithinDotLimit(context) && IsSourcePaperWithinDotLimit(context));
    return fits ? 0 : kCappedResolution;
}

int IsLargeOutputPaper(PrinterContext* context) {
    const auto length = static_cast<uint32_t>(GetItemValue(context, kSettingOutLengthMm));
    const auto width = static_cast<uint32_t>(GetItemValue(context, kSettingOutWidthMm));
    // A side within the border has no printable area; without this test the subtraction would
    // wrap to a huge unsigned value and call a tiny paper large.
    if (length <= kPaperBorder || width <= kPaperBorder) return 0;
    return (length - kPaperBorder) * (width - kPaperBorder) / 100 > kLargePaperArea ? 1 : 0;
}

}  // namespace tavl
