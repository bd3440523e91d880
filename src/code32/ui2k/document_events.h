// DrvDocumentEvent and DevQueryPrintEx: the print subsystem's questions about a job.
#pragma once

#include "platform/base/win_types.h"

struct DEVQUERYPRINT_INFO;

namespace tavl {

// DOCUMENTEVENT_SUCCESS for the events the driver serves, DOCUMENTEVENT_UNSUPPORTED for the others.
INT HandleDocumentEvent(HANDLE printer, HDC dc, INT event);
// FALSE for a missing question, or a job whose device mode cannot be merged into the printer's
// settings; TRUE otherwise. The error text is never written.
BOOL QueryPrintEx(DEVQUERYPRINT_INFO* info);

}  // namespace tavl
