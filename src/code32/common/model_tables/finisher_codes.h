// Which finisher option carries which capability code, and the device option codes worth keeping.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// {option setting, code A (-1 none), code B}; setting -1 ends the table (the end row is {-1, 0, 0}).
struct FinisherCodeRow {
    int16_t optionSetting;
    int16_t codeA;
    int16_t codeB;
};

// Selector of IsFinisherCode whose low byte asks for code B; any other asks for code A.
constexpr uint32_t kFinisherCodeBSelector = 32;

const FinisherCodeRow* GetFinisherCodeTable();
// The first row whose option setting is non-zero in the context, else the end row.
const FinisherCodeRow* FindInstalledFinisherRow(PrinterContext* context);
// Whether the 16-bit code equals code B (selector's low byte 32) or code A (any other selector)
// of a row before the end row.
bool IsFinisherCode(uint32_t code, uint32_t selector);
// Whether the device option code is one the device query remembers.
bool IsListedOptionCode(uint32_t deviceCode);

}  // namespace tavl
