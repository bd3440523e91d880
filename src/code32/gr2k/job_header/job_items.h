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

// Whether the setting is a job item the job-control library fills at the start of a document, whose
// text is kept as the printer reads it (in the job name's encoding) rather than in the machine's code
// page.
bool KeepsPrinterText(uint16_t settingId);

}  // namespace tavl::gr
