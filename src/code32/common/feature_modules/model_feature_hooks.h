// Per-model hooks that the common code asks; every one declines in this system.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;
struct ControlRecord;

// Codes of QueryModelFeature.
enum : uint16_t {
    kFeatureExtendedJobControl = 0,  // the extended job-control items (settings 1027-1029)
    kFeaturePrintNotification = 1,   // whether the print-notification library is to be asked
};

// Whether the model has the feature of the code: 0 for every code. Also the OnAction of the preset,
// edit and option modules of the user-interface library (it claims no action).
int QueryModelFeature(PrinterContext* context, uint16_t code, void* privateData);
// A module's own limits for a custom-paper control: 0 (no override; the compiled model's numeric
// limits apply), nothing written.
int GetCustomPaperLimitOverride(PrinterContext* context, const ControlRecord* control, int32_t* minimum,
                                int32_t* maximum);

}  // namespace tavl
