// Another section name standing in for the context's printer name for the length of one call.
#pragma once

#include "common/context/printer_context.h"
#include "platform/base/win_types.h"

namespace tavl {

// The settings files choose their section by the context's cached printer name (GetPrinterName);
// the driver name, the language code or a list entry's section stand in for it while one load or
// save runs. The printer's own name comes back when the stand-in ends.
class PrinterSectionStandIn {
public:
    explicit PrinterSectionStandIn(PrinterContext* context);
    ~PrinterSectionStandIn();
    PrinterSectionStandIn(const PrinterSectionStandIn&) = delete;
    PrinterSectionStandIn& operator=(const PrinterSectionStandIn&) = delete;

    // Puts name in the printer name's place (cut to the slot); nothing for a null or empty name.
    void Replace(const WCHAR* name);

private:
    PrinterContext* context_;
    bool replaced_ = false;
    WCHAR saved_[kNameSlotChars] = {};
};

}  // namespace tavl
