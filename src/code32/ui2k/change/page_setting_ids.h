// The settings the page layer reads or writes by id, each with its field name.
#pragma once

#include <cstdint>

namespace tavl::page_settings {

constexpr uint16_t kOrientation = 7;           // dmOrientation
constexpr uint16_t kCopies = 12;               // dmCopies
constexpr uint16_t kUiModeChange = 36;         // tdmUIModeChange
constexpr uint16_t kPresetNo = 37;             // tdmPresetNo: 118 no preset, 119 + n preset entry n
constexpr uint16_t kWatermarkOn = 60;          // tdmFuncSelectWaterMark
constexpr uint16_t kCopyProtectOn = 79;        // tdmFuncSelectCopyProtect
constexpr uint16_t kWatermarkKind = 117;       // tdmWmKind
constexpr uint16_t kWatermarkId = 118;         // tdmWmID
constexpr uint16_t kUseUserMacro = 176;        // tdmUseUserMacro
constexpr uint16_t kUserPrintMacro = 179;      // tdmUserPrintMacro: 32 + quality entry
constexpr uint16_t kPrintMethod = 209;         // tdmPrnMethod
constexpr uint16_t kMarkerSwitchA = 622;       // the three switches that drop the greyed markers
constexpr uint16_t kMarkerSwitchB = 623;
constexpr uint16_t kMarkerSwitchC = 627;
constexpr uint16_t kPresetKeep = 628;          // keeps a preset selected whatever changes
constexpr uint16_t kPresetName = 841;          // wdmPresetName
constexpr uint16_t kPresetComment = 842;       // wdmPresetComment
constexpr uint16_t kUiStart = 905;             // wdmUIStart
constexpr uint16_t kChapterMax = 910;          // wdmChapterMax
constexpr uint16_t kChapterNum = 912;          // wdmChapterNum
constexpr uint16_t kLogCode = 10003;           // tdmLogCode

constexpr uint16_t kNoPreset = 118;
constexpr uint16_t kFirstPreset = 119;

}  // namespace tavl::page_settings
