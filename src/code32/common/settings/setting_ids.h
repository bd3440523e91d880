// Ids of the settings the common code reads or writes by name, each with its field name.
#pragma once

#include <cstdint>

namespace tavl {

constexpr uint16_t kSettingOrientation = 7;         // dmOrientation
constexpr uint16_t kSettingMachineId = 35;          // tdmMachineID
constexpr uint16_t kSettingPresetNo = 37;           // tdmPresetNo
constexpr uint16_t kSettingScaleType = 87;          // tdmScaleType
constexpr uint16_t kSettingScaleH = 89;             // tdmScaleH
constexpr uint16_t kSettingScaleV = 90;             // tdmScaleV
constexpr uint16_t kSettingNupType = 92;            // tdmNUPType
constexpr uint16_t kSettingDuplexType = 94;         // tdmDuplexType
constexpr uint16_t kSettingHfFontName = 115;        // tdmHFFontName
constexpr uint16_t kSettingWatermarkKind = 117;     // tdmWmKind
constexpr uint16_t kSettingWatermarkId = 118;       // tdmWmID
constexpr uint16_t kSettingLanguageId = 169;        // tdmLanguageID
constexpr uint16_t kSettingDspLanguageId = 170;     // tdmDspLanguageID
constexpr uint16_t kSettingDisplayUnit = 171;       // tdmDspUnit
constexpr uint16_t kSettingUserCode = 203;          // tdmUserCode
constexpr uint16_t kSettingCopyProtectFont = 525;   // tdmCopyProtectFontName
constexpr uint16_t kSettingJobStacker = 620;        // no field name; option key TPD_tdmJobStacker
constexpr uint16_t kSettingDriverVersion = 1084;    // wdmDriverVersion
constexpr uint16_t kSettingLogCodeUse = 10002;      // tdmLogCodeUse

}  // namespace tavl
