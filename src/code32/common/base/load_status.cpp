// The context's last load status.
#include "common/base/load_status.h"

#include "common/context/printer_context.h"

namespace tavl {

void SetLoadStatus(PrinterContext* context, uint32_t value) {
    if (context && context->workArea) context->workArea->loadStatus = value;
}

uint32_t GetLoadStatus(const PrinterContext* context) {
    return context && context->workArea ? context->workArea->loadStatus : 0;
}

}  // namespace tavl
