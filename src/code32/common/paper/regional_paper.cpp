// The regional standard output paper and the paper a job is printed on.
#include "common/paper/regional_paper.h"

#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/listed_papers.h"
#include "common/module_ini/regional_defaults.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Works out the paper a job ends up on from the output paper setting, the source paper and the
// region. GetEffectiveOutputPaper ties the rest together: "same as source" goes through
// ShouldFitToRegionalPaper first, while the regional codes go straight to GetRegionalOutputPaper.
// That one takes the size from the feature modules and the family from IsLetterPaperRegion.
// Nothing is kept between calls, so a changed setting shows in the next answer.
constexpr uint32_t kSmallRegionalPaper = 1;
constexpr LONG_PTR kFrontFuncRegionalFit = 8;
constexpr LONG_PTR kScaleTypeFit = 2;

constexpr int32_t kPaperTabloid = 3;
constexpr int32_t kPaperA3 = 8;

bool IsRegionalOutputPaper(LONG_PTR paper) { return paper >= kOutPaperFirstRegional && paper <= kOutPaperLastRegional; }

// Scaling leaves the page to the paper fit: off, or on with the fit type.
bool IsScalingFreeForFit(PrinterContext* context) {
    return GetItemValue(context, kSettingFuncSelectScale) == 0 || GetItemValue(context, kSettingScaleType) == kScaleTypeFit;
}

}  // namespace

int IsLetterPaperRegion(PrinterContext* context) {
    const LONG_PTR domestic = GetItemValue(context, kSettingDriverType) != 0 && GetItemValue(context, kSettingLocaleId) != 0;
    // The left side is 0 or 1 but the hidden function is taken as stored: 1 ^ 0 and 0 ^ 1 give 1,
    // while a stored 2 gives 2 or 3 and so answers 0.
    return (domestic ^ GetItemValue(context, kSettingHiddenFunc16)) == 1 ? 1 : 0;
}

int32_t GetRegionalOutputPaper(PrinterContext* context) {
    uint32_t size = 0;
    // The size stays 0 when no module writes it, which counts as large: Tabloid or A3.
    NotifyFeatureModules(context, kNotifyRegionalPaperSize, &size);
    const bool small = size == kSmallRegionalPaper;
    if (IsLetterPaperRegion(context)) return small ? kPaperLetter : kPaperTabloid;
    return small ? kPaperA4 : kPaperA3;
}

int ShouldFitToRegionalPaper(PrinterContext* context) {
    const LONG_PTR output = GetItemValue(context, kSettingOutPaperSize);
    const LONG_PTR method = GetItemValue(context, kSettingPrnMethod);
    if (!(GetItemValue(context, kSettingFrontFunc) & kFrontFuncRegionalFit) ||
        GetItemValue(context, kSettingExtOutput2A4Fit) == 0 ||
        output < kOutPaperSameAsSource || output > kOutPaperLastRegional || method == 5 || method == 7 ||
        !IsScalingFreeForFit(context)) {
        return 0;
    }
    const LONG_PTR paper = GetItemValue(context, kSettingPaperSize);
    // A source already on the regional paper needs no fit: A4 (9) where the regional paper is 9
    // gives 0.
    return GetRegionalOutputPaper(context) != paper && IsListedPaperSize(context, paper) ? 1 : 0;
}

int32_t GetEffectiveOutputPaper(PrinterContext* context) {
    const LONG_PTR output = GetItemValue(context, kSettingOutPaperSize);
    if (output == kOutPaperSameAsSource) {
        if (ShouldFitToRegionalPaper(context)) return GetRegionalOutputPaper(context);
        return static_cast<int32_t>(GetItemValue(context, kSettingPaperSize));
    }
    if (IsRegionalOutputPaper(output)) return GetRegionalOutputPaper(context);
    return static_cast<int32_t>(output);
}

}  // namespace tavl
