// The capability report of the cross-driver block: which request codes the installed model can
// satisfy.
#pragma once

#include <array>
#include <cstdint>

#include "common/cross_driver/cross_driver_block.h"

namespace tavl {

struct PrinterContext;

using CommonReportBytes = std::array<uint8_t, kCrossDriverAreaSize>;

// Builds the 32 report bytes from what the model offers: the fixed bytes first, then one bit per
// offered value. For trays (bytes 7-8, one 16-bit field) and papers (bytes 13-15, one 24-bit field)
// bit k reports request code k + 1.
class CommonReport {
public:
    explicit CommonReport(bool hasDuplexUnit);
    // Sets the bit of a value the model offers for tdmSortType (119), tdmPunchType (120),
    // tdmStapleType (121), tdmOutPaperSize (46) or tdmOutputTrayID (53); other values set none.
    void AddOfferedValue(uint16_t settingId, uint32_t value);
    // Sets the bit of a resolution pair whose x equals its y and is 400, 600 or 1200 dpi.
    void AddResolution(int32_t x, int32_t y);
    const CommonReportBytes& Bytes() const { return bytes_; }

private:
    void AddOutputTray(uint32_t value);
    CommonReportBytes bytes_{};
};

// Whether a count query of the selectable values (no buffer) found values to read: it answers
// "buffer too small" with the count.
bool CapabilityCountFound(int answer, uint32_t count);

// Builds the report for the context's model and stores it in tdmTcomCaps (619), with 32 zero bytes
// in tdmTcomMember (618): an answered request is cleared. 1, or 0 when a buffer cannot be allocated
// (nothing stored then).
int BuildCommonReport(PrinterContext* context);

}  // namespace tavl
