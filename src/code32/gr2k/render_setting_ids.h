// Ids of the settings the renderer reads, each with its field name.
#pragma once

#include <cstdint>

namespace tavl::gr {

constexpr uint16_t kSettingOrientation = 7;             // dmOrientation
constexpr uint16_t kSettingPaperSize = 8;               // dmPaperSize
constexpr uint16_t kSettingCopies = 12;                 // dmCopies
constexpr uint16_t kSettingPrintQuality = 14;           // dmPrintQuality
constexpr uint16_t kSettingColor = 15;                  // dmColor
constexpr uint16_t kSettingSrcPaperLengthDot = 40;      // tdmSrcPaperLengthDot
constexpr uint16_t kSettingSrcPaperWidthDot = 41;       // tdmSrcPaperWidthDot
constexpr uint16_t kSettingSrcPaperPrnLengthDot = 42;   // tdmSrcPaperPrnLengthDot
constexpr uint16_t kSettingSrcPaperPrnWidthDot = 43;    // tdmSrcPaperPrnWidthDot
constexpr uint16_t kSettingSrcXOffset = 44;             // tdmSrcXOffset
constexpr uint16_t kSettingSrcYOffset = 45;             // tdmSrcYOffset
constexpr uint16_t kSettingColorMatching = 130;         // tdmColorMatching
constexpr uint16_t kSettingIcmType = 131;               // tdmICMType
constexpr uint16_t kSettingTextBitmapSupport = 166;     // tdmQualityFuncTextBitmapSupport
constexpr uint16_t kSettingTextBitmap = 167;            // tdmQualityFuncTextBitmap
constexpr uint16_t kSettingLanguageId = 169;            // tdmLanguageID
constexpr uint16_t kSettingExtPrintArea = 173;          // tdmExtPrintArea
constexpr uint16_t kSettingImagePrint = 174;            // tdmImagePrint
constexpr uint16_t kSettingColorProcess = 175;          // tdmColorProcess
constexpr uint16_t kSettingExtOutputEmfSpool = 193;     // tdmExtOutputEMFSpool
constexpr uint16_t kSettingPrnMethod = 209;             // tdmPrnMethod
constexpr uint16_t kSettingMachineTypeColor = 234;      // tdmMachineTypeColor
constexpr uint16_t kSettingDriverType = 242;            // tdmDriverType
constexpr uint16_t kSettingApiUseFlag = 243;            // tdmAPIUseFlag
constexpr uint16_t kSettingFrontFunc = 348;             // tdmFrontFunc
constexpr uint16_t kSettingHiddenFunc4 = 353;           // tdmHiddenFunc4
constexpr uint16_t kSettingHiddenFunc15 = 364;          // tdmHiddenFunc15
constexpr uint16_t kSettingHiddenFunc18 = 367;          // tdmHiddenFunc18
constexpr uint16_t kSettingHiddenFunc26 = 375;          // tdmHiddenFunc26
constexpr uint16_t kSettingHidden2Func9 = 456;          // tdmHidden2Func9
constexpr uint16_t kSettingCrossDriverFlags = 620;      // tdmJobStacker, the flags word of the cross-driver block

}  // namespace tavl::gr
