// The ids of the settings and capability items the status items name.
#pragma once

#include <cstdint>

#include "tavl/tavldrv.h"

namespace tavl::exc::status_ids {

// Names the numbers that the status code hands to the setting reads and writes and to the
// capability queries. The 16-bit constants are setting numbers, and the kCaps ones are capability
// items asked through a session. The two are separate number spaces, so a value of one kind must
// not be passed where the other is expected.
constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kPaperLength = 9;
constexpr uint16_t kPaperWidth = 10;
constexpr uint16_t kResolutionW = 38;
constexpr uint16_t kMediaType = 54;
constexpr uint16_t kDuplexSwitch = 58;
constexpr uint16_t kWatermarkSwitch = 60;
// Two items share this switch: setting duplex types 1 to 3 turns it on, and so does setting the
// shift margin. While it is 0 the gets report the margins as 0.
constexpr uint16_t kMarginSwitch = 67;
constexpr uint16_t kScaleType = 87;
constexpr uint16_t kScaleH = 89;
constexpr uint16_t kScaleV = 90;
// Follows from the N-up type: SetNup derives it and writes it before it tries the type.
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
// Held at 1 by SetMacros while the media type's actions run, then set back to 0.
constexpr uint16_t kUiStart = 905;
constexpr uint16_t kWorkPrompt = 925;
constexpr uint16_t kTonerSaveSwitch = 68;

constexpr uint32_t kCustomPaper = 256;

// Capability items the status items ask, by the public header's names.
constexpr uint32_t kCapsWatermarkNumbers = TAVLDRV_CAPS_WATERMARK_NUMBERS;
constexpr uint32_t kCapsColorModes = TAVLDRV_CAPS_COLOR_MODES;
constexpr uint32_t kCapsSeparationSheet = TAVLDRV_CAPS_SEPARATION_CYCLE_MAX;
constexpr uint32_t kCapsJobComplete = TAVLDRV_CAPS_JOB_COMPLETE_NOTICE;
constexpr uint32_t kCapsJobError = TAVLDRV_CAPS_JOB_ERROR_NOTICE;
constexpr uint32_t kCapsAuthentication = TAVLDRV_CAPS_AUTHENTICATION;
constexpr uint32_t kCapsMacroPrint = TAVLDRV_CAPS_PRINT_MACROS;
constexpr uint32_t kCapsMacroBalance = TAVLDRV_CAPS_BALANCE_MACROS;
constexpr uint32_t kCapsQualityNeeded = TAVLDRV_CAPS_USER_QUALITY;
constexpr uint32_t kCapsTonerSave = TAVLDRV_CAPS_TONER_SAVE;
// When its handler answers 1, SetTonerSave accepts just the level already stored.
constexpr uint32_t kCapsTonerSaveSingle = TAVLDRV_CAPS_TONER_SAVE_LEVELS;
constexpr uint32_t kCapsColorMatching = TAVLDRV_CAPS_COLOR_MATCHING;
constexpr uint32_t kCapsIcmType = TAVLDRV_CAPS_ICM_TYPES;
constexpr uint32_t kCapsIcmIntent = TAVLDRV_CAPS_ICM_INTENTS;
constexpr uint32_t kCapsPrinterSide = TAVLDRV_CAPS_PRINTER_SIDE;
constexpr uint32_t kCapsMatchingMode = TAVLDRV_CAPS_COLOR_MATCHING_MODES;

}  // namespace tavl::exc::status_ids
