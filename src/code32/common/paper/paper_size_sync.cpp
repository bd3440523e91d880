// Keeping the paper geometry settings in step after a paper change.
#include "common/paper/paper_size_sync.h"

#include <algorithm>

#include "common/context/printer_context.h"
#include "common/devmode/paper_geometry.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/paper_setting_ids.h"
#include "common/paper/regional_paper.h"
#include "common/settings/setting_access.h"
#include "common/settings/unit_conversions.h"

namespace tavl {
namespace {

using namespace paper_setting;

constexpr LONG_PTR kFirstUserPaper = 384;
constexpr LONG_PTR kLastUserPaper = 393;

enum : uint16_t {
    kSyncAfterPaperChange = 1,
    kSyncSourceUserPaper = 3,
    kSyncOutputUserPaper = 4,
};

bool IsFittingScale(PrinterContext* context) {
    return GetItemValue(context, kFuncSelectScale) == 1 && GetItemValue(context, kScaleType) == 2;
}

void ZoomToFit(PrinterContext* context) {
    const auto option = [&](uint16_t id) { return static_cast<int32_t>(GetItemOptionValue(context, id)); };
    const int32_t widthScale = ScalePercent(option(kDstPaperWidthDot), 100, option(kSrcPaperWidthDot));
    const int32_t lengthScale = ScalePercent(option(kDstPaperLengthDot), 100, option(kSrcPaperLengthDot));
    const int32_t scale = std::min(widthScale, lengthScale);
    SetItemOptionValue(context, kScaleH, scale);
    SetItemOptionValue(context, kScaleV, scale);
}

void SyncAfterPaperChange(PrinterContext* context) {
    ComputeSourcePaperGeometryOriented(GetItemValue(context, kPaperSize), kPaperSize, context, context->devMode);
    const LONG_PTR output = GetItemValue(context, kOutPaperSize);
    if (output >= kOutPaperFirstRegional && output <= kOutPaperLastRegional) {
        ComputeOutputPaperGeometryOriented(GetRegionalOutputPaper(context), kOutPaperSize, context, context->devMode);
        ZoomToFit(context);
        return;
    }
    ComputeOutputPaperGeometryOriented(output, kOutPaperSize, context, context->devMode);
    if (IsFittingScale(context)) {
        ZoomToFit(context);
        return;
    }
    if (output == kOutPaperSameAsSource &&
        (GetItemValue(context, kFuncSelectScale) == 0 || GetItemValue(context, kScaleType) == 2)) {
        SetItemValue(context, kScaleH, 100);
        SetItemValue(context, kScaleV, 100);
    }
}

void LoadUserPaperOf(PrinterContext* context, uint16_t id) {
    const LONG_PTR paper = GetItemValue(context, id);
    if (paper >= kFirstUserPaper && paper <= kLastUserPaper) LoadFreeSize(context, static_cast<int>(paper - kFirstUserPaper));
}

}  // namespace

void SyncPaperSizeItems(PrinterContext* context, uint16_t mode) {
    if (!context) return;
    switch (mode) {
        case kSyncAfterPaperChange: SyncAfterPaperChange(context); break;
        case kSyncSourceUserPaper: LoadUserPaperOf(context, kPaperSize); break;
        case kSyncOutputUserPaper: LoadUserPaperOf(context, kOutPaperSize); break;
        default: break;
    }
}

}  // namespace tavl
