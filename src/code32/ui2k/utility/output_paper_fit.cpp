// The output paper fitted to the regional paper.
#include "ui2k/utility/output_paper_fit.h"

#include "common/paper/regional_paper.h"
#include "common/rules/refresh_action.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace output_paper_parts {
namespace {

constexpr uint16_t kRefreshOutputPaper = 1;
constexpr LONG_PTR kScaleTypeKeptWithScaling = 2;
constexpr LONG_PTR kFullScale = 100;

}  // namespace
}  // namespace output_paper_parts

void FitOutputPaperToRegion(PrinterContext* context) {
    using namespace output_paper_parts;
    const LONG_PTR output = GetItemValue(context, kSettingOutPaperSize);
    if (ShouldFitToRegionalPaper(context)) {
        if (output != kOutPaperSameAsSource) return;
        SetItemValue(context, kSettingOutPaperSize, GetRegionalOutputPaper(context));
        RunRefreshAction(context, kRefreshOutputPaper);
        return;
    }
    if (output < kOutPaperFirstRegional || output > kOutPaperLastRegional) return;
    SetItemValue(context, kSettingOutPaperSize, kOutPaperSameAsSource);
    if (GetItemValue(context, kSettingFuncSelectScale) != 0 &&
        GetItemValue(context, kSettingScaleType) != kScaleTypeKeptWithScaling) {
        return;
    }
    SetItemValue(context, kSettingScaleH, kFullScale);
    SetItemValue(context, kSettingScaleV, kFullScale);
}

}  // namespace tavl
