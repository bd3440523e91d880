// The catalogue of every setting of the model: the static SettingItem rows, sorted by setting id.
#pragma once

#include <cstddef>
#include <span>

#include "common/settings/setting_item.h"

namespace tavl {

constexpr size_t kSettingItemCount = 1717;
// Ids 1..kLastLowSettingId and kFirstHighSettingId..kLastHighSettingId, without gaps.
constexpr uint16_t kLastLowSettingId = 1332;
constexpr uint16_t kFirstHighSettingId = 10001;
constexpr uint16_t kLastHighSettingId = 10385;

// The static catalogue rows (read-only); a context works on its own copy.
std::span<const SettingItem> GetSettingCatalogue();

// Position of a setting id in the catalogue, or -1 for an id the catalogue does not hold.
constexpr int GetSettingItemIndex(uint16_t id) {
    if (id >= 1 && id <= kLastLowSettingId) return id - 1;
    if (id >= kFirstHighSettingId && id <= kLastHighSettingId) return kLastLowSettingId + (id - kFirstHighSettingId);
    return -1;
}

}  // namespace tavl
