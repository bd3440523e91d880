// The document properties without a sheet: the caller's device mode merged into the printer's
// settings and the result written to the caller's output device mode.
#pragma once

#include "platform/base/win_types.h"

struct DOCUMENTPROPERTYHEADER;

namespace tavl {

// Sets the header's cbOut to the full device-mode size and answers it when fMode is 0 or there is no
// output; otherwise 1 when done, -1 when the printer's context cannot be opened or the merge fails.
LONG ApplyDocumentPropertiesSilently(DOCUMENTPROPERTYHEADER* header);

}  // namespace tavl
