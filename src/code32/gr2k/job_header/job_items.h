// The job items: settings an application sets for one job through escapes.
#pragma once

#include <cstdint>
#include <span>

namespace tavl::gr {

// A text job item and the longest text (in bytes) that is kept across the settings reload.
struct JobTextItem {
    uint16_t settingId;
    uint16_t maxKeptBytes;
};

// The text items kept across the reload at the start of a document.
std::span<const JobTextItem> KeptJobTextItems();

// The items a reset device copies from its old context, and the extended ones it copies when the
// model has the extended job-control items.
std::span<const uint16_t> CopiedJobItems();
std::span<const uint16_t> CopiedExtendedJobItems();

}  // namespace tavl::gr
