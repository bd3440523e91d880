// The document and page sequence of a print job: start of document, pages, end of document.
#pragma once

#include "gr2k/stream/job_state.h"
#include "gr2k/stream/output_stream.h"
#include "platform/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// What the document hooks work on: the device record's job, stream and page geometry, and the
// drawing state that every page starts afresh.
struct DocumentTarget {
    JobState* job;
    OutputStream* stream;
    PrinterContext* context;
    HANDLE printer;
    const WCHAR* pluginFileName;
    void* devModeCopy;
    DWORD surfaceWidth;
    DWORD surfaceHeight;
    DWORD resolution;
    // Invalidates the clip cache and the drawing-state caches of the record.
    void (*resetPageState)(void* record);
    // Empties the downloaded-glyph table of the record.
    void (*clearDownloadedGlyphs)(void* record);
    void* record;
};

// The merge flags of the job settings at the start of a document.
constexpr DWORD kStartDocMergeFlags = 0x20008;

BOOL StartDocument(const DocumentTarget& target, const WCHAR* documentName, DWORD jobId);
BOOL StartPage(const DocumentTarget& target);
BOOL SendPage(const DocumentTarget& target);
BOOL EndDocument(const DocumentTarget& target);

// Stores the cleaned, encoded name as the job's name (replacing an earlier one); FALSE when the
// pool is exhausted.
BOOL SetJobName(const DocumentTarget& target, const WCHAR* name);

}  // namespace tavl::gr
