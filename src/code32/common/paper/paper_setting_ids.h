// Ids of the paper settings the paper rules read and write.
#pragma once

#include <cstdint>

namespace tavl::paper_setting {

constexpr uint16_t kPaperSize = 8;              // dmPaperSize
constexpr uint16_t kSrcPaperLengthDot = 40;     // tdmSrcPaperLengthDot
constexpr uint16_t kSrcPaperWidthDot = 41;      // tdmSrcPaperWidthDot
constexpr uint16_t kOutPaperSize = 46;          // tdmOutPaperSize
constexpr uint16_t kDstPaperLengthDot = 47;     // tdmDstPaperLengthDot
constexpr uint16_t kDstPaperWidthDot = 48;      // tdmDstPaperWidthDot
constexpr uint16_t kDstPaperPrnLengthDot = 49;  // tdmDstPaperPrnLengthDot
constexpr uint16_t kDstPaperPrnWidthDot = 50;   // tdmDstPaperPrnWidthDot
constexpr uint16_t kDstXOffset = 51;            // tdmDstXOffset
constexpr uint16_t kDstYOffset = 52;            // tdmDstYOffset
constexpr uint16_t kDstResolutionW = 38;        // tdmDstResolutionW
constexpr uint16_t kFuncSelectScale = 55;       // tdmFuncSelectScale
constexpr uint16_t kScaleType = 87;             // tdmScaleType
constexpr uint16_t kScaleH = 89;                // tdmScaleH
constexpr uint16_t kScaleV = 90;                // tdmScaleV
constexpr uint16_t kLocaleId = 172;             // tdmLocaleID
constexpr uint16_t kPrnMethod = 209;            // tdmPrnMethod
constexpr uint16_t kDriverType = 242;           // tdmDriverType
constexpr uint16_t kFrontFunc = 348;            // tdmFrontFunc
constexpr uint16_t kHiddenFunc16 = 365;         // tdmHiddenFunc16
constexpr uint16_t kExtOutput2A4Fit = 383;      // tdmExtOutput2A4Fit

}  // namespace tavl::paper_setting
