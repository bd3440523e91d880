// The output paper fitted to the regional paper.
#include "ui2k/utility/output_paper_fit.h"

#include "common/paper/regional_paper.h"
#include "common/rules/refresh_action.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace paper_fit {
namespace {

// Switches the output paper setting between "same as source" and a regional size, depending on
// whether the job is to be fitted. The two directions mirror each other, so a paper outside both
// cases is left as it is.
constexpr uint16_t kRefreshOutputPaper = 1;
constexpr LONG_PTR kScaleTypeKeptWithScaling = 2;
constexpr LONG_PTR kFullScale = 100;

}  // namespace
}  // namespace paper_fit

void FitOutputPaperToRegion(PrinterContext* context) {
    const LONG_PTR output = GetItemValue(context, kSettingOutPaperSize);
    if (ShouldFitToRegionalPaper(context)) {
        // Any other output paper is kept, and no refresh runs.
        if (output != kOutPaperSameAsSource) return;
        SetItemValue(context, kSettingOutPaperSize, GetRegionalOutputPaper(context));
        RunRefreshAction(context, paper_fit::kRefreshOutputPaper);
        return;
    }
    // Both ends of the range count as regional papers.
    if (output < kOutPaperFirstRegional || output > kOutPaperLastRegional) return;
    SetItemValue(context, kSettingOutPaperSize, kOutPaperSameAsSource);
    // The paper has already been changed here; with scaling on and type 1 the scale values stay,
    // while type 2, or scaling off, goes on to 100.
    if (GetItemValue(context, kSettingFuncSelectScale) != 0 &&
        GetItemValue(context, kSettingScaleType) != paper_fit::kScaleTypeKeptWithScaling) {
        return;
    }
    SetItemValue(context, kSettingScaleH, paper_fit::kFullScale);
    SetItemValue(context, kSettingScaleV, paper_fit::kFullScale);
}

}  // namespace tavl
