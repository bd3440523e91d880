// The per-setting handler table: the handler and param of every setting 35-612 that has one, one
// row per line, spread into the full table of one row per setting id.
#include <array>

#include "common/devmode/setting_handlers.h"

namespace tavl {
namespace {

// The KeepRangeHandler rows by range.
constexpr DevModeSettingHandlerProc KeepScaleRange = KeepRangeHandler<20, 400, RangeSign::Unsigned>;
constexpr DevModeSettingHandlerProc KeepFontPointRange = KeepRangeHandler<6, 100, RangeSign::Unsigned>;
constexpr DevModeSettingHandlerProc KeepColorAdjustRange = KeepRangeHandler<-50, 50, RangeSign::Signed>;
constexpr DevModeSettingHandlerProc KeepGammaRange = KeepRangeHandler<1, 9, RangeSign::Signed>;
constexpr DevModeSettingHandlerProc KeepSheetCycleRange = KeepRangeHandler<1, 99, RangeSign::Signed>;

// Setting id, handler, param (0 where the handler reads none). Every id not listed has no handler.
constexpr DevModeSettingHandler kHandledSettings[] = {
    {35, KeepModelClassHandler, 0},  // tdmMachineID
    {36, KeepListedHandler, 1},  // tdmUIModeChange
    {37, KeepPresetNumberHandler, 0},  // tdmPresetNo
    {38, KeepResolutionHandler, 0},  // tdmDstResolutionW
    {39, KeepResolutionHandler, 0},  // tdmDstResolutionH
    {46, KeepOutputPaperHandler, 1024},  // tdmOutPaperSize
    {53, KeepAlwaysInMode2Handler, 0},  // tdmOutputTrayID
    {54, KeepListedHandler, 1},  // tdmMediaType
    {55, WriteParamHandler, 0},  // tdmFuncSelectScale
    {56, WriteParamHandler, 0},  // tdmFuncSelectNup
    {57, WriteParamHandler, 0},  // tdmFuncSelectPoster
    {58, WriteParamHandler, 0},  // tdmFuncSelectDuplex
    {59, WriteParamHandler, 0},  // tdmFuncSelectBooklet
    {60, WriteParamHandler, 0},  // tdmFuncSelectWaterMark
    {61, WriteParamHandler, 1},  // tdmFuncSelectSort
    {62, WriteParamHandler, 0},  // tdmFuncSelectPunch
    {63, WriteParamHandler, 0},  // tdmFuncSelectStaple
    {64, WriteParamHandler, 0},  // tdmFuncSelectMark
    {65, WriteParamHandler, 0},  // tdmFuncSelectCover
    {66, WriteParamHandler, 0},  // tdmFuncSelectBack
    {67, WriteParamHandler, 0},  // tdmFuncSelectMargin
    {68, WriteParamHandler, 0},  // tdmFuncSelectTonerSave
    {69, WriteParamHandler, 0},  // tdmFuncSelectChapter
    {87, KeepListedHandler, 2},  // tdmScaleType
    {88, KeepListedHandler, 0},  // tdmScaleCentering
    {89, KeepScaleRange, 100},  // tdmScaleH
    {90, KeepScaleRange, 100},  // tdmScaleV
    {91, KeepListedHandler, 1},  // tdmNUPPOSTKind
    {92, KeepListedHandler, 1},  // tdmNUPType
    {93, KeepListedHandler, 1},  // tdmNUPLine
    {94, KeepListedHandler, 3},  // tdmDuplexType
    {95, KeepListedHandler, 1},  // tdmShiftDir
    {98, KeepMarginHandler, 0},  // tdmMarginOdd
    {99, KeepMarginHandler, 0},  // tdmMarginEven
    {100, WriteParamHandler, 0},  // tdmHFFuncSelectDate
    {101, WriteParamHandler, 0},  // tdmHFFuncSelectPage
    {102, WriteParamHandler, 0},  // tdmHFFuncSelectString
    {103, WriteParamHandler, 0},  // tdmHFFuncSelectOrder
    {104, WriteParamHandler, 0},  // tdmHFFuncSelect4
    {105, WriteParamHandler, 0},  // tdmHFFuncSelect5
    {106, WriteParamHandler, 0},  // tdmHFFuncSelect6
    {107, WriteParamHandler, 0},  // tdmHFFuncSelect7
    {108, KeepListedHandler, 2},  // tdmHFDatePosi
    {109, KeepListedHandler, 4},  // tdmHFDateForm
    {110, KeepListedHandler, 6},  // tdmHFPagePosi
    {111, KeepListedHandler, 0},  // tdmHFPageForm
    {112, KeepListedHandler, 5},  // tdmHFStrPosi
    {113, KeepListedHandler, 0},  // tdmHFStrForm
    {116, KeepFontPointRange, 10},  // tdmHFFontPoint
    {117, KeepListedHandler, 1},  // tdmWmKind
    {118, IgnoreHandler, 0},  // tdmWmID
    {119, KeepListedHandler, 2},  // tdmSortType
    {120, KeepListedHandler, 0},  // tdmPunchType
    {121, KeepListedHandler, 0},  // tdmStapleType
    {122, KeepListedHandler, 0},  // tdmMarkPaperType
    {123, KeepInputTrayHandler, 7},  // tdmMPInputTray
    {124, KeepListedHandler, 0},  // tdmCoverType
    {125, KeepInputTrayHandler, 7},  // tdmCoverInputTray
    {126, KeepListedHandler, 0},  // tdmBackCoverType
    {127, KeepInputTrayHandler, 7},  // tdmBackCoverInputTray
    {128, KeepListedHandler, 0},  // tdmAdjustMode
    {129, KeepListedHandler, 0},  // tdmAdjustObject
    {130, KeepListedHandler, 0},  // tdmColorMatching
    {131, KeepListedHandler, 0},  // tdmICMType
    {132, KeepListedHandler, 1},  // tdmICMIntent
    {133, KeepListedHandler, 1},  // tdmColorMatchingMode
    {134, KeepListedHandler, 0},  // tdmColorMode
    {135, KeepListedHandler, 0},  // tdmCharBlack
    {136, KeepListedHandler, 0},  // tdmAutoCorrectPhoto
    {137, KeepListedHandler, 257},  // tdmDitherType
    {138, KeepColorAdjustRange, 0},  // tdmBrightness
    {139, KeepColorAdjustRange, 0},  // tdmContrast
    {140, KeepColorAdjustRange, 0},  // tdmSaturation
    {141, KeepColorAdjustRange, 0},  // tdmColorBalanceR
    {142, KeepColorAdjustRange, 0},  // tdmColorBalanceG
    {143, KeepColorAdjustRange, 0},  // tdmColorBalanceB
    {144, WriteParamHandler, 1},  // tdmPlaneUseCMYKCyan
    {145, WriteParamHandler, 2},  // tdmPlaneUseCMYKMagenta
    {146, WriteParamHandler, 4},  // tdmPlaneUseCMYKYellow
    {147, WriteParamHandler, 8},  // tdmPlaneUseCMYKBlack
    {169, KeepLanguageHandler, 0},  // tdmLanguageID
    {170, KeepLanguageHandler, 0},  // tdmDspLanguageID
    {171, KeepListedModelDefaultHandler, 0},  // tdmDspUnit
    {172, NoWriteHandler, 0},  // tdmLocaleID
    {173, KeepListedModelDefaultHandler, 0},  // tdmExtPrintArea
    {174, KeepListedHandler, 0},  // tdmImagePrint
    {175, KeepListedHandler, 0},  // tdmColorProcess
    {176, KeepListedHandler, 0},  // tdmUseUserMacro
    {177, KeepListedHandler, 0},  // tdmPrintMacro
    {178, KeepListedHandler, 18},  // tdmBalanceMacro
    {179, KeepListedHandler, 32},  // tdmUserPrintMacro
    {180, KeepListedHandler, 1},  // tdmTTFont
    {181, KeepListedHandler, 0},  // tdmResBorder
    {182, KeepListedHandler, 1},  // tdmSmoothing
    {183, WriteParamHandler, 0},  // tdmExtOutputDirection
    {184, WriteParamHandler, 0},  // tdmExtOutputOrderly
    {199, KeepListedHandler, 0},  // tdmCosmeticLine
    {200, KeepListedHandler, 0},  // tdmTonerSave
    {201, KeepListedHandler, 255},  // tdmEmulation
    {202, NoWriteHandler, 0},  // tdmUserID
    {207, NoWriteHandler, 0},  // tdmJOBPassword
    {209, KeepListedHandler, 0},  // tdmPrnMethod
    {211, WriteParamHandler, 1},  // tdmActionSecurity
    {212, WriteParamHandler, 2},  // tdmActionProof
    {213, WriteParamHandler, 4},  // tdmActionStored
    {214, WriteParamHandler, 8},  // tdmActionStoredPrn
    {215, WriteParamHandler, 16},  // tdmActionMarge
    {216, WriteParamHandler, 32},  // tdmActionRemote
    {217, WriteParamHandler, 64},  // tdmActionOverlay
    {227, KeepListedHandler, 0},  // tdmLoadShare
    {228, KeepListedHandler, 0},  // tdmRemotePrint
    {229, KeepListedHandler, 0},  // tdmAddressType
    {231, NoWriteHandler, 0},  // tdmTelNo
    {232, KeepListedHandler, 1},  // tdmTelLine
    {233, WriteParamHandler, 0},  // tdmTAVLVer
    {242, KeepListedHandler, 0},  // tdmDriverType
    {243, KeepListedHandler, 0},  // tdmAPIUseFlag
    {398, KeepListedHandler, 0},  // tdmPassMode
    {399, KeepGammaRange, 5},  // tdmGammaC
    {400, KeepGammaRange, 5},  // tdmGammaM
    {401, KeepGammaRange, 5},  // tdmGammaY
    {402, KeepGammaRange, 5},  // tdmGammaK
    {404, KeepListedHandler, 1},  // tdmCoverMediaType
    {405, KeepListedHandler, 1},  // tdmBackCoverMediaType
    {406, KeepListedHandler, 1},  // tdmMPInputMediaType
    {407, KeepListedHandler, 1},  // tdmChapterMediaType
    {411, KeepSheetCycleRange, 1},  // tdmSeparationSheetCycle
    {445, WriteParamHandler, 2},  // tdmSkipCount
    {446, WriteParamHandler, 3},  // tdmPrintSpeed
    {512, WriteParamHandler, 0},  // tdmCopyProtectColor
    {513, WriteParamHandler, 3},  // tdmCopyProtectDensity
    {514, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectSwitchPattern
    {515, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectCopyGuard
    {516, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectMaskPattern
    {517, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectOutline
    {518, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectWhiteBackground
    {519, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectRepeat
    {520, WriteParamHandler, 0},  // tdmCopyProtectFuncSelectReverse
    {522, WriteParamHandler, 0},  // tdmCopyProtectTileMask
    {523, WriteParamHandler, 0},  // tdmCopyProtectPosi
    {526, WriteParamHandler, 0},  // tdmCopyProtectFontStyle
    {527, WriteParamHandler, 100},  // tdmCopyProtectFontPoint
    {528, WriteParamHandler, 0},  // tdmCopyProtectAngle
    {529, WriteParamHandler, 0},  // tdmCopyProtectLinePitch
    {530, WriteParamHandler, 0},  // tdmFunc2SelectJobComplete
    {531, WriteParamHandler, 0},  // tdmFunc2SelectJobErr
    {562, WriteParamHandler, 0},  // tdmSupportFunc2SelectJobComplete
    {563, WriteParamHandler, 0},  // tdmSupportFunc2SelectJobErr
    {600, WriteParamHandler, 0},  // tdmDitherEDType
    {602, WriteParamHandler, 1},  // tdmRotationMode
    {603, WriteParamHandler, 1},  // tdmTonerSaveDensityType
    {611, WriteParamHandler, 1027},  // tdmPaperFitType
    {612, WriteParamHandler, 1},  // tdmSpoolType
};
constexpr size_t kHandledSettingCount = 153;
static_assert(std::size(kHandledSettings) == kHandledSettingCount);

constexpr bool HandledSettingsAreSortedAndInRange() {
    uint32_t previous = kFirstHandledSettingId - 1;
    for (const DevModeSettingHandler& row : kHandledSettings) {
        if (row.settingId <= previous || row.settingId > kLastHandledSettingId) return false;
        previous = row.settingId;
    }
    return true;
}
static_assert(HandledSettingsAreSortedAndInRange());

// One row per setting 35-612 (row N - 35 is setting N), then the closing row of zeros.
using HandlerRows = std::array<DevModeSettingHandler, kHandlerRowCount + 1>;
constexpr HandlerRows SpreadHandlerRows() {
    HandlerRows rows{};
    for (uint32_t i = 0; i < kHandlerRowCount; ++i) rows[i].settingId = kFirstHandledSettingId + i;
    for (const DevModeSettingHandler& row : kHandledSettings) rows[row.settingId - kFirstHandledSettingId] = row;
    return rows;
}
constexpr HandlerRows kHandlerRows = SpreadHandlerRows();
static_assert(kHandlerRows[kHandlerRowCount - 1].settingId == kLastHandledSettingId);
static_assert(kHandlerRows[kHandlerRowCount].settingId == 0 && !kHandlerRows[kHandlerRowCount].handler);

}  // namespace

const DevModeSettingHandler* GetDevModeSettingHandlerTable() { return kHandlerRows.data(); }

}  // namespace tavl
