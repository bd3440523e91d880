// Keeping the paper geometry settings in step after a paper change.
#include "common/paper/paper_size_sync.h"

#include <algorithm>

#include "common/context/printer_context.h"
#include "common/devmode/paper_geometry.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/regional_paper.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/unit_conversions.h"

namespace tavl {
namespace {

// Brings paper-dependent settings back in line after a change, with the mode choosing the work.
// Mode 1 handles the source geometry, then the output geometry, and last the scale, because the
// scale is computed from the dot sizes of both. Modes 3 and 4 load the custom size behind a user
// paper chosen as source or output; other modes do nothing.
constexpr LONG_PTR kFirstUserPaper = 384;
constexpr LONG_PTR kLastUserPaper = 393;

enum : uint16_t {
    kSyncAfterPaperChange = 1,
    kSyncSourceUserPaper = 3,
    kSyncOutputUserPaper = 4,
};

bool IsFittingScale(PrinterContext* context) {
    return GetItemValue(context, kSettingFuncSelectScale) == 1 && GetItemValue(context, kSettingScaleType) == 2;
}

void ZoomToFit(PrinterContext* context) {
    const auto option = [&](uint16_t id) { return static_cast<int32_t>(GetItemOptionValue(context, id)); };
    const int32_t widthScale = ScalePercent(option(kSettingDstPaperWidthDot), 100, option(kSettingSrcPaperWidthDot));
    const int32_t lengthScale = ScalePercent(option(kSettingDstPaperLengthDot), 100, option(kSettingSrcPaperLengthDot));
    // The smaller ratio fits both directions: a source of 4000 x 6000 dots on 2000 x 4200 gives 50
    // and 70 percent, so both scales become 50.
    const int32_t scale = std::min(widthScale, lengthScale);
    SetItemOptionValue(context, kSettingScaleH, scale);
    SetItemOptionValue(context, kSettingScaleV, scale);
}

void SyncAfterPaperChange(PrinterContext* context) {
    ComputeSourcePaperGeometryOriented(GetItemValue(context, kSettingPaperSize), kSettingPaperSize, context, context->devMode);
    const LONG_PTR output = GetItemValue(context, kSettingOutPaperSize);
    if (output >= kOutPaperFirstRegional && output <= kOutPaperLastRegional) {
        // A regional code is first resolved to a concrete paper, and the page is then fitted to it
        // whatever the scale settings say.
        ComputeOutputPaperGeometryOriented(GetRegionalOutputPaper(context), kSettingOutPaperSize, context, context->devMode);
        ZoomToFit(context);
        return;
    }
    ComputeOutputPaperGeometryOriented(output, kSettingOutPaperSize, context, context->devMode);
    if (IsFittingScale(context)) {
        ZoomToFit(context);
        return;
    }
    // Scale function 1 with type 2 has already returned above. Scales of other outputs are left
    // alone.
    if (output == kOutPaperSameAsSource &&
        (GetItemValue(context, kSettingFuncSelectScale) == 0 || GetItemValue(context, kSettingScaleType) == 2)) {
        SetItemValue(context, kSettingScaleH, 100);
        SetItemValue(context, kSettingScaleV, 100);
    }
}

void LoadUserPaperOf(PrinterContext* context, uint16_t id) {
    const LONG_PTR paper = GetItemValue(context, id);
    // Codes 384 to 393 stand for slots 0 to 9, so paper 386 loads slot 2; other papers load
    // nothing.
    if (paper >= kFirstUserPaper && paper <= kLastUserPaper) LoadFreeSize(context, static_cast<int>(paper - kFirstUserPaper));
}

}  // namespace

void SyncPaperSizeItems(PrinterContext* context, uint16_t mode) {
    if (!context) return;
    switch (mode) {
        case kSyncAfterPaperChange: SyncAfterPaperChange(context); break;
        case kSyncSourceUserPaper: LoadUserPaperOf(context, kSettingPaperSize); break;
        case kSyncOutputUserPaper: LoadUserPaperOf(context, kSettingOutPaperSize); break;
        default: break;
    }
}

}  // namespace tavl
