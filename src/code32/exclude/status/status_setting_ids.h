// The ids of the settings and capability items the status items name.
#pragma once

#include <cstdint>

namespace tavl::exc::status_ids {

constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kPaperLength = 9;
constexpr uint16_t kPaperWidth = 10;
constexpr uint16_t kResolutionW = 38;
constexpr uint16_t kMediaType = 54;
constexpr uint16_t kDuplexSwitch = 58;
constexpr uint16_t kWatermarkSwitch = 60;
constexpr uint16_t kMarginSwitch = 67;
constexpr uint16_t kScaleType = 87;
constexpr uint16_t kScaleH = 89;
constexpr uint16_t kScaleV = 90;
constexpr uint16_t kNupPostKind = 91;
constexpr uint16_t kNupType = 92;
constexpr uint16_t kNupLine = 93;
constexpr uint16_t kDuplexType = 94;
constexpr uint16_t kShiftDir = 95;
constexpr uint16_t kShiftMarginX = 96;
constexpr uint16_t kShiftMarginY = 97;
constexpr uint16_t kMarginOdd = 98;
constexpr uint16_t kMarginEven = 99;
constexpr uint16_t kWatermarkId = 118;
constexpr uint16_t kSortType = 119;
constexpr uint16_t kMarkPaperType = 122;
constexpr uint16_t kMarkPaperTray = 123;
constexpr uint16_t kCoverType = 124;
constexpr uint16_t kCoverTray = 125;
constexpr uint16_t kAdjustMode = 128;
constexpr uint16_t kAdjustObject = 129;
constexpr uint16_t kColorMatching = 130;
constexpr uint16_t kColorMode = 134;
constexpr uint16_t kColorBalanceR = 141;
constexpr uint16_t kResolutionBoth = 152;
constexpr uint16_t kUseUserMacro = 176;
constexpr uint16_t kPrintMacro = 177;
constexpr uint16_t kBalanceMacro = 178;
constexpr uint16_t kUserPrintMacro = 179;
constexpr uint16_t kTonerSave = 200;
constexpr uint16_t kPrintMethod = 209;
constexpr uint16_t kSeparationSheet = 388;
constexpr uint16_t kManualTrayOrientation = 403;
constexpr uint16_t kSeparationCycle = 411;
constexpr uint16_t kUiStart = 905;
constexpr uint16_t kWorkPrompt = 925;
constexpr uint16_t kTonerSaveSwitch = 68;

constexpr uint32_t kCustomPaper = 256;

// Capability items the status items ask.
constexpr uint32_t kCapsWatermarkNumbers = 32;
constexpr uint32_t kCapsColorModes = 61;
constexpr uint32_t kCapsSeparationSheet = 76;
constexpr uint32_t kCapsJobComplete = 80;
constexpr uint32_t kCapsJobError = 81;
constexpr uint32_t kCapsAuthentication = 82;
constexpr uint32_t kCapsMacroPrint = 266;
constexpr uint32_t kCapsMacroBalance = 268;
constexpr uint32_t kCapsQualityNeeded = 270;
constexpr uint32_t kCapsTonerSave = 274;
constexpr uint32_t kCapsTonerSaveSingle = 275;
constexpr uint32_t kCapsColorMatching = 276;
constexpr uint32_t kCapsIcmType = 277;
constexpr uint32_t kCapsIcmIntent = 278;
constexpr uint32_t kCapsPrinterSide = 280;
constexpr uint32_t kCapsMatchingMode = 281;

}  // namespace tavl::exc::status_ids
