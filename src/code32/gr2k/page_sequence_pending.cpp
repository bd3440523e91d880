// Stand-ins for the document and page hooks until their area is built: each tests its device
// record and keeps only the page-started word and job flags the banding reads; nothing is sent.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"

namespace tavl::gr {

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR, DWORD jobId) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    if (jobId != 0) record->jobId = jobId;
    record->jobFlags |= kJobDocumentStarted;
    return TRUE;
}

BOOL DrvStartPage(SURFOBJ* surface) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    record->pageStarted = 1;
    if (!(record->jobFlags & kJobPageOpen)) ++record->pageCount;
    record->jobFlags |= kJobPageOpen;
    return TRUE;
}

BOOL DrvSendPage(SURFOBJ* surface) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    if (!(record->jobFlags & kJobPageOpen)) ++record->pageCount;
    record->jobFlags &= ~kJobPageOpen;
    return TRUE;
}

BOOL DrvEndDoc(SURFOBJ* surface, FLONG) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    record->jobFlags &= ~(kJobDocumentStarted | kJobContinuedAfterReset);
    return TRUE;
}

}  // namespace tavl::gr
