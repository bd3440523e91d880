// The context's change-flag word.
#include "common/settings/change_flags.h"

#include "common/context/printer_context.h"

namespace tavl {
namespace {

constexpr uint32_t kCodeBits = 0xFFFFu;
// Bits that reach into the copies kept on the device-mode stack when cleared.
constexpr uint32_t kStackedBits = 0xF0000000u;

}  // namespace

void RaiseChangeFlags(PrinterContext* context, uint32_t value) {
    if (!context || !context->workArea) return;
    uint32_t& word = context->workArea->changeFlags;
    if (value == 0) {
        word = 0;
        return;
    }
    if (value & kCodeBits) word &= ~kCodeBits;
    word |= value;
}

uint32_t GetChangeFlags(const PrinterContext* context) {
    return context && context->workArea ? context->workArea->changeFlags : 0;
}

void ClearChangeFlags(PrinterContext* context, uint32_t bits) {
    if (!context || !context->workArea) return;
    ContextWorkArea& area = *context->workArea;
    area.changeFlags &= ~bits;
    if (!(bits & kStackedBits)) return;
    for (uint32_t& saved : area.savedChangeFlags) saved &= ~bits;
}

}  // namespace tavl
