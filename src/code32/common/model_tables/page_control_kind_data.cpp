// The kind-data blocks of the page controls and the table that names their controls.
#include "common/model_tables/page_control_kind_data.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace tavl {
namespace {

// The colour sample of the colour balance page: the six adjustment sliders, brightness to blue.
constexpr ColourSampleData kBalanceSample{kKindDataColourSample, 0, 0, {2244, 2247, 2250, 2253, 2255, 2257}};

// The setup page's paper preview draws the stamp: the option keys of the text stamp's controls, and
// of the image stamp's file and scale. The font name's key is rebound to its setting at set-up.
constexpr StampKeyData kPreviewStamp{kKindDataStampKeys, {601, 56, 605, 607, 609, 611, 617, 614, 633, 635, 593, 594, 595, 596}};

// Lists whose options the model's rules can hide: a hidden option is drawn grey beside the marker
// picture and refused with the control's message.
constexpr RuleMarkerData kHiddenOptionMarker{kKindDataRuleMarker, 0, 1, 7005};

// The colour balance buttons step the red, green and blue sliders together.
constexpr RepeatTarget kBalanceDownTargets[] = {{2253, -1}, {2255, -1}, {2257, -1}};
constexpr RepeatTarget kBalanceUpTargets[] = {{2253, 1}, {2255, 1}, {2257, 1}};
constexpr RepeatTargetData kBalanceDown{kKindDataRepeatTargets, 3, kBalanceDownTargets};
constexpr RepeatTargetData kBalanceUp{kKindDataRepeatTargets, 3, kBalanceUpTargets};

// The sliders over a picture track: the colour adjustments step by 1 and 10, the gamma values by 1
// and 4.
constexpr SliderStepData ColourTrack(uint16_t picture) { return {kKindDataSliderSteps, 1, 10, picture}; }
constexpr SliderStepData GammaTrack(uint16_t picture) { return {kKindDataSliderSteps, 1, 4, picture}; }
constexpr SliderStepData kBrightnessTrack = ColourTrack(6502);
constexpr SliderStepData kContrastTrack = ColourTrack(6503);
constexpr SliderStepData kSaturationTrack = ColourTrack(6504);
constexpr SliderStepData kRedTrack = ColourTrack(6505);
constexpr SliderStepData kGreenTrack = ColourTrack(6506);
constexpr SliderStepData kBlueTrack = ColourTrack(6507);
constexpr SliderStepData kGammaCyanTrack = GammaTrack(6441);
constexpr SliderStepData kGammaMagentaTrack = GammaTrack(6442);
constexpr SliderStepData kGammaYellowTrack = GammaTrack(6443);
constexpr SliderStepData kGammaBlackTrack = GammaTrack(6444);

// The utility buttons: title and description strings (control_strings_a_ids.h), ruled between.
constexpr UtilityButtonData UtilityButton(uint16_t titleStringId) {
    return {kKindDataUtilityButton, titleStringId, static_cast<uint16_t>(titleStringId + 1), 0, 1};
}
constexpr UtilityButtonData kShowStatus = UtilityButton(41100);
constexpr UtilityButtonData kShowStatusSetup = UtilityButton(41102);
constexpr UtilityButtonData kHeadCleaning = UtilityButton(41104);
constexpr UtilityButtonData kHeadRefreshing = UtilityButton(41106);
constexpr UtilityButtonData kRegulateScan = UtilityButton(41108);
constexpr UtilityButtonData kNozzleCheck = UtilityButton(41110);
constexpr UtilityButtonData kRegulateHead = UtilityButton(41112);
constexpr UtilityButtonData kRegulateRegistration = UtilityButton(41114);
constexpr UtilityButtonData kPrinterSetting = UtilityButton(41116);
constexpr UtilityButtonData kVersion = UtilityButton(41118);

// The maintenance dialog's settings summary: label string (summary_strings_ids.h of the language
// resources) and the option keys of the value shown. The header-and-footer label comes once for
// the date, the page number and the text; the margin rows, borders and the two-sided reduction show
// only while their function is on (conditions of the summary).
constexpr SummaryRow kSummaryRows[] = {
    {1001, 293, 0},    // paper size
    {1002, 290, 0},    // orientation
    {1003, 265, 0},    // paper source
    {1004, 263, 0},    // media type
    {1005, 306, 0},    // output size
    {1009, 295, 296},  // scale: off, or its type
    {1010, 310, 0},    // copies
    {1011, 313, 0},    // collate
    {1012, 268, 0},    // print quality
    {1013, 272, 0},    // colour
    {1126, 273, 0},    // economy colour, in colour
    {1014, 275, 0},    // print method
    {1015, 324, 326},  // pages per sheet: off, or how many
    {1020, 327, 0},    // print borders
    {1016, 330, 0},    // two-sided
    {27043, 343, 0},   // reduce for two-sided
    {1017, 334, 335},  // stamp: off, or which
    {1037, 680, 0},    // margin position
    {1038, 682, 0},    // left and right margin
    {1039, 686, 0},    // top and bottom margin
    {1043, 666, 0},    // header and footer: the date's form
    {1043, 671, 0},    // the page number's form
    {1043, 676, 0},    // the text's form
    {1018, 374, 0},    // print area
    {1062, 382, 0},    // A4 and Letter fit (Letter regions name it the other way round)
    {1019, 711, 712},  // timer: off, or its time
};
constexpr SummaryRowData kSettingsSummary{kKindDataRuleMarker, static_cast<uint16_t>(std::size(kSummaryRows)),
                                          kSummaryRows};

// The hidden-functions check list: one row per hidden function, tdmHiddenFunc0-31 (settings
// 349-380) then tdmHidden2Func0-31 (447-478).
constexpr size_t kHiddenFunctionRows = 64;
constexpr std::array<uint16_t, kHiddenFunctionRows> HiddenFunctionSettings() {
    std::array<uint16_t, kHiddenFunctionRows> settings{};
    for (size_t row = 0; row < kHiddenFunctionRows; ++row) {
        settings[row] = static_cast<uint16_t>(row < 32 ? 349 + row : 447 + (row - 32));
    }
    return settings;
}
constexpr std::array<uint16_t, kHiddenFunctionRows> kHiddenFunctionSettings = HiddenFunctionSettings();

// The version dialog's tabs: the page counter (its label and number), then the settings tree.
constexpr uint16_t kCounterControls[] = {2612, 2616};
constexpr uint16_t kSettingsTreeControls[] = {2621};
constexpr TabEntry kVersionTabEntries[] = {{41120, 2, kCounterControls}, {41121, 1, kSettingsTreeControls}};
constexpr TabData kVersionTabs{kKindDataTabs, 2, kVersionTabEntries};

constexpr ControlKindDataRow kKindDataRows[] = {
    {1001, 2003, &kHiddenOptionMarker},
    {1001, 2026, &kPreviewStamp},
    {1001, 2028, &kHiddenOptionMarker},
    {1002, 2041, &kHiddenOptionMarker},
    {1004, 2101, &kShowStatus},
    {1004, 25523, &kShowStatusSetup},
    {1004, 2102, &kHeadCleaning},
    {1004, 2103, &kHeadRefreshing},
    {1004, 2104, &kRegulateScan},
    {1004, 2108, &kNozzleCheck},
    {1004, 2106, &kRegulateHead},
    {1004, 2107, &kRegulateRegistration},
    {1004, 2105, &kPrinterSetting},
    {1004, 2109, &kVersion},
    {1012, 2179, &kSettingsSummary},
    {1015, 2241, &kBalanceSample},
    {1015, 2258, &kBalanceDown},
    {1015, 2259, &kBalanceUp},
    {1015, 2244, &kBrightnessTrack},
    {1015, 2247, &kContrastTrack},
    {1015, 2250, &kSaturationTrack},
    {1015, 2253, &kRedTrack},
    {1015, 2255, &kGreenTrack},
    {1015, 2257, &kBlueTrack},
    {1026, 2570, &kGammaCyanTrack},
    {1026, 2572, &kGammaMagentaTrack},
    {1026, 2573, &kGammaYellowTrack},
    {1026, 2574, &kGammaBlackTrack},
    {1040, 2620, &kVersionTabs},
    {2000, 2701, kHiddenFunctionSettings.data()},
};

}  // namespace

std::span<const ControlKindDataRow> GetControlKindDataRows() { return kKindDataRows; }

const void* FindControlKindData(uint16_t pageId, uint16_t controlId) {
    for (const ControlKindDataRow& row : kKindDataRows) {
        if (row.pageId == pageId && row.controlId == controlId) return row.block;
    }
    return nullptr;
}

}  // namespace tavl
