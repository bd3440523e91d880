// Operations of the job settings and the device text encoder that the document and page sequence
// calls; their own areas are not built yet.
#pragma once

#include "gr2k/stream/output_stream.h"
#include "platform/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// Brings the job's settings up to date at the start of a document; always TRUE.
BOOL JobSettingsAtStartDoc(PrinterContext* context, void* devModeCopy, DWORD mergeFlags, HANDLE printer, DWORD jobId);
// Encodes byteLength bytes of UTF-16 text into the device's multibyte code (mode 128) and returns
// the bytes written; no terminator is written.
int UnicodeToMultiByte(char* out, const WCHAR* text, DWORD byteLength, DWORD mode);

}  // namespace tavl::gr
