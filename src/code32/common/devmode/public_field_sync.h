// Public device-mode fields derived from the private settings (duplex, media type), the sort
// gate, and the notifications that tell the feature modules the two are in step.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// dmDuplex from tdmFuncSelectDuplex (58), tdmDuplexType (94) and dmOrientation: 1 when duplex is
// off or the type is 0; a long-edge binding type gives 2 in landscape and 3 in portrait, any other
// type the reverse. A model with custom function bit 0 keeps a dmDuplex other than 2 or 3.
void SetDmDuplexFromItems(DriverDevMode* devmode, PrinterContext* context);
// dmMediaType = tdmMediaType (54).
void SetDmMediaTypeFromItem(DriverDevMode* devmode, PrinterContext* context);
// Whether the model offers a sort choice now; gates dmCollate.
bool IsSortAvailable(PrinterContext* context);
// Feature notification 13: the device mode and the settings were brought in line.
void NotifyDevModeSync(PrinterContext* context);
// Feature notification 11: the settings were replaced.
void NotifySettingsReplaced(PrinterContext* context);

}  // namespace tavl
