// DrvResetPDEV: a running job moves from the old device record to the new one when the
// application changes the device mode in mid-document.
#include <algorithm>
#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/job_header/job_settings.h"
#include "gr2k/renderer_needs.h"
#include "gr2k/stream/output_stream.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

// The stream state goes over except its owner fields; the new chain starts empty at its own
// inline block (the old chain was just flushed).
void CarryOverStream(const OutputStream& from, OutputStream& to) {
    to.head = &to.firstBlock;
    to.tail = &to.firstBlock;
    to.firstBlock.next = nullptr;
    to.firstBlock.writePosition = to.firstBlockData;
    to.firstBlock.end = to.firstBlockData + kStreamBlockBytes;
    to.pendingBytes = from.pendingBytes;
    to.recordCount = from.recordCount;
    to.pluginModule = from.pluginModule;
    to.pluginJob = from.pluginJob;
    to.writeEntry = from.writeEntry;
}

bool CopyJobName(const DeviceRecord& from, DeviceRecord& to) {
    if (!from.jobName) return true;
    const size_t bytes = static_cast<size_t>(std::max<int16_t>(from.jobNameLength, 0)) + 1;
    auto* name = static_cast<char*>(AllocFromPool(to.pool, bytes));
    if (!name) return false;
    std::memcpy(name, from.jobName, bytes - 1);
    name[bytes - 1] = '\0';
    if (to.jobName) FreeToPool(to.pool, to.jobName);
    to.jobName = name;
    to.jobNameLength = from.jobNameLength;
    return true;
}

}  // namespace

BOOL DrvResetPDEV(DHPDEV oldDevice, DHPDEV newDevice) {
    auto* from = reinterpret_cast<DeviceRecord*>(oldDevice);
    auto* to = reinterpret_cast<DeviceRecord*>(newDevice);
    if (!IsValidDeviceRecord(from) || !IsValidDeviceRecord(to)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(from->jobFlags & kJobDocumentStarted)) return TRUE;
    to->pageCount = from->pageCount;
    from->jobFlags |= kJobContinuedAfterReset;
    to->jobFlags |= kJobContinuedAfterReset | kJobDocumentStarted;
    to->jobId = from->jobId;
    to->escapeSecrets |= from->escapeSecrets;
    if (!FlushOutputStream(&from->stream)) return FALSE;
    CarryOverStream(from->stream, to->stream);
    if (!CopyJobName(*from, *to)) return FALSE;
    to->colourTransform = from->colourTransform;
    to->colourProfile = from->colourProfile;
    if (to->rasterMode != 0) CopyJobItems(to->context, from->context);
    ClearDownloadedGlyphs(from);
    to->glyphGeneration = from->glyphGeneration;
    return TRUE;
}

}  // namespace tavl::gr
