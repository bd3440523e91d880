// Another section name standing in for the context's printer name for the length of one call.

#include "common/settings_files/printer_section_stand_in.h"

#include "common/system/printer_identity.h"
#include "platform/base/wide_string.h"

namespace tavl {

PrinterSectionStandIn::PrinterSectionStandIn(PrinterContext* context) : context_(context) {}

PrinterSectionStandIn::~PrinterSectionStandIn() {
    if (replaced_) WideCopyN(context_->workArea->printerName, kNameSlotChars, saved_);
}

void PrinterSectionStandIn::Replace(const WCHAR* name) {
    if (context_ == nullptr || context_->workArea == nullptr || name == nullptr || name[0] == 0) return;
    if (!replaced_) {
        // The slot is filled on first use; fill it now so the printer's name is what comes back.
        GetPrinterName(context_);
        WideCopyN(saved_, kNameSlotChars, context_->workArea->printerName);
        replaced_ = true;
    }
    if (name != context_->workArea->printerName) {
        WCHAR copy[kNameSlotChars];
        WideCopyN(copy, kNameSlotChars, name);
        WideCopyN(context_->workArea->printerName, kNameSlotChars, copy);
    }
}

}  // namespace tavl
