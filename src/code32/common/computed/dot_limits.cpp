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
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

constexpr LONG_PTR kScaleFitToPaper = 2;
// With this type the horizontal percentage applies to both sides; other types except fit-to-paper
// take the length's percentage from the vertical setting.
constexpr LONG_PTR kScaleUniform = 1;
constexpr LONG_PTR kPosterKind = 9;
// A poster layout is stored as kPosterLayoutBase plus a count: 32770 means 2.
constexpr LONG_PTR kPosterLayoutBase = 32768;

constexpr uint32_t kPaperBorder = 30;             // 3 mm in 0.1 mm
constexpr uint32_t kLargePaperArea = 62906;       // in mm2 (0.01 of the 0.1 mm product)

}  // namespace

bool IsDestPaperWithinDotLimit(PrinterContext* context) {
    // The unsigned conversion makes a negative stored size huge, so it fails the limit instead of
    // passing as small.
    const auto width = static_cast<uint32_t>(GetItemValue(context, kSettingDstPaperWidthDot));
    const auto length = static_cast<uint32_t>(GetItemValue(context, kSettingDstPaperLengthDot));
    return width <= kMaxPageDots && length <= kMaxPageDots;
}

bool IsSourcePaperWithinDotLimit(PrinterContext* context) {
    // Widened to 64 bits because the sides are multiplied by a percentage or a poster count below
    // before they are compared.
    int64_t width = static_cast<int32_t>(GetItemValue(context, kSettingSrcPaperWidthDot));
    int64_t length = static_cast<int32_t>(GetItemValue(context, kSettingSrcPaperLengthDot));
    const LONG_PTR scaleType = GetItemValue(context, kSettingScaleType);
    const LONG_PTR nupType = GetItemValue(context, kSettingNupType);
    // Scaling takes precedence over a poster. Fit-to-paper is left out here, so with it a selected
    // poster layout is still considered.
    if (GetItemValue(context, kSettingFuncSelectScale) != 0 && scaleType != kScaleFitToPaper) {
        const LONG_PTR scaleH = GetItemValue(context, kSettingScaleH);
        length = length * (scaleType == kScaleUniform ? scaleH : GetItemValue(context, kSettingScaleV)) / 100;
        // Integer division drops the fraction. A width of 20000 dots at 200 percent becomes 40000,
        // over the limit of 30708.
        width = width * scaleH / 100;
    } else if (GetItemValue(context, kSettingFuncSelectNup) != 0 &&
               GetItemValue(context, kSettingNupPostKind) == kPosterKind && nupType > kPosterLayoutBase) {
        const LONG_PTR sheets = nupType - kPosterLayoutBase;
        // Count 1 stands for a page spread over two sheets, so one side grows; from 2 up, both
        // sides are multiplied by the count.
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

// The order is fixed: synchronise resolution and print quality, recompute the source and output
// geometry, then test. The two limit checks read the dot sizes from settings, so testing earlier
// would judge the previous page size. A context without a device mode reports no cap.
LONG_PTR GetResolutionCap(PrinterContext* context, int flag) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (devmode == nullptr) return 0;
    if (flag) {
        SyncPrintQualityFromResolution(devmode, context);
    } else {
        SyncResolutionFromPrintQuality(devmode, context);
    }
    const DWORD fields = GetPublicDevMode(devmode)->dmFields;
    // A custom size from the public device mode is used just for flag 0 and when both dimensions
    // are marked as set; otherwise the stored paper size decides.
    if (!flag && (fields & DM_PAPERLENGTH) && (fields & DM_PAPERWIDTH)) {
        SetSourcePaperItemsFromDmSize(devmode, context);
    } else {
        ComputeSourcePaperGeometryUpright(GetItemValue(context, kSettingPaperSize), kSettingPaperSize, context, devmode);
    }
    ComputeOutputPaperGeometryUpright(GetItemValue(context, kSettingOutPaperSize), kSettingOutPaperSize, context,
                                      devmode);
    // At exactly 600 the page counts as fitting whatever its size, since the cap could not lower
    // it further.
    const bool fits = ReadPrintQualityItem(context) == kCappedResolution ||
                      (IsDestPaperWithinDotLimit(context) && IsSourcePaperWithinDotLimit(context));
    return fits ? 0 : kCappedResolution;
}

int IsLargeOutputPaper(PrinterContext* context) {
    const auto length = static_cast<uint32_t>(GetItemValue(context, kSettingDstPaperLengthMm));
    const auto width = static_cast<uint32_t>(GetItemValue(context, kSettingDstPaperWidthMm));
    // A side within the border has no printable area; without this test the subtraction would
    // wrap to a huge unsigned value and call a tiny paper large.
    if (length <= kPaperBorder || width <= kPaperBorder) return 0;
    // A4 (2970 by 2100) gives 2940 * 2070 / 100 = 60858, which is not large; A3 (4200 by 2970)
    // gives 4170 * 2940 / 100 = 122598, which is.
    return (length - kPaperBorder) * (width - kPaperBorder) / 100 > kLargePaperArea ? 1 : 0;
}

}  // namespace tavl
