// The printer's stored default device mode as PRINTER_INFO_2 gives it.
#include "common/devmode/devmode_printer_default.h"

#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context.h"
#include "common/system/spooler_queries.h"

namespace tavl {

PrinterDefaultDevMode::PrinterDefaultDevMode(const PrinterContext* context)
    : info_(context ? GetPrinterInfo(context->printer, 2) : nullptr) {
    if (info_) devmode_ = reinterpret_cast<const PRINTER_INFO_2W*>(info_.get())->pDevMode;
}

bool PrinterDefaultDevMode::HasDriverSizes() const {
    // The spooler hands out dmSize + dmDriverExtra bytes; with both equal to this driver's sizes
    // the whole full device mode is there to copy.
    return devmode_ && devmode_->dmSize == GetPublicDevModeSize() && devmode_->dmDriverExtra == GetPrivateDevModeSize();
}

}  // namespace tavl
