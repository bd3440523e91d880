// The JobControlItemTable: the job items, their mask bits and the settings they move.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl {

// Job item types of the library.
enum : uint32_t {
    kJobItemUserCode = 1,
    kJobItemOwnerName = 2,
    kJobItemPassword = 3,
    kJobItemUserId = 4,
    kJobItemDocumentName = 5,
    kJobItemFaxNumber = 6,
    kJobItemFaxLine = 7,
    kJobItemStoredPassword = 8,
    kJobItemAuthenticationUserName = 9,
    kJobItemAuthenticationPassword = 10,
    kJobItemAuthenticationNetworkKey = 11,
    kJobItemDriverType = 256,
    kJobItemDriverVersion = 257,
    kJobItemDisplayLanguage = 258,
};

// One row: the item type, its mask bit, the setting it moves (0 for the driver facts), the buffer
// in bytes the value passes through, and whether the value is a secret kept protected.
struct JobControlItem {
    uint32_t type;
    uint32_t maskBit;
    uint16_t settingId;
    uint16_t bufferBytes;
    bool secret;
};

constexpr size_t kJobControlItemCount = 14;
// The rows in table order; every masked operation walks them in this order.
const JobControlItem* GetJobControlItemTable();
// The row of an item type; null for a type outside the table.
const JobControlItem* FindJobControlItem(uint32_t type);
// The interface versions asked for in turn when the extended items are on, ended by 0.
const uint16_t* GetJobControlVersionList();

// Runs step on each row whose mask bit is in the mask, in table order.
template <typename Step>
void ForEachMaskedItem(uint32_t mask, Step step) {
    const JobControlItem* rows = GetJobControlItemTable();
    for (size_t i = 0; i < kJobControlItemCount; ++i) {
        if (rows[i].maskBit & mask) step(rows[i]);
    }
}

// The three driver facts, sent to the store only.
inline bool IsDriverFact(uint32_t type) { return type >= kJobItemDriverType; }
// The authentication items, present only with the extended job-control items.
inline bool IsExtendedJobItem(uint32_t type) {
    return type >= kJobItemAuthenticationUserName && type <= kJobItemAuthenticationNetworkKey;
}

}  // namespace tavl
