// The settings whose field names are the keys of a custom-size or stamp entry, in the order they
// are copied and checked.
#pragma once

#include <cstdint>
#include <span>

namespace tavl {

constexpr uint16_t kSettingFreeSizeNameKey = 831;  // wdmFreeSizeName
constexpr uint16_t kSettingStampKind = 117;        // tdmWmKind
constexpr uint16_t kSettingStampChar = 845;        // wdmWmChar
constexpr uint16_t kSettingStampImage = 846;       // wdmWmImage
constexpr uint16_t kSettingStampCharName = 847;    // wdmWmCharName
constexpr uint16_t kSettingStampImageName = 848;   // wdmWmImageName

// Stamp kinds (tdmWmKind).
constexpr int kTextStamp = 1;
constexpr int kImageStamp = 2;

std::span<const uint16_t> FreeSizeEntryKeys();
std::span<const uint16_t> StampEntryKeys();

}  // namespace tavl
