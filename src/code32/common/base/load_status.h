// The context's last load status: the system error code of the last failed settings transfer.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

void SetLoadStatus(PrinterContext* context, uint32_t value);
uint32_t GetLoadStatus(const PrinterContext* context);

}  // namespace tavl
