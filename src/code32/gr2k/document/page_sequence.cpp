// The document and page sequence: job header, job name, page headers, separators, command blocks
// and page trailers, in the order the printer expects them.
#include "gr2k/document/page_sequence.h"
#include "platform/base/kernel32.h"

#include "common/devmode/devmode_merge.h"
#include "common/ini/ini_access.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "gr2k/device_record.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/document/output_plugin.h"
#include "gr2k/document/pool_buffer.h"
#include "gr2k/records/command_records.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/job_header/device_text.h"
#include "gr2k/job_header/job_settings.h"
#include "gr2k/renderer_needs.h"
#include "gr2k/stream/job_name_packet.h"
#include "gr2k/stream/template_packets.h"
#include "platform/spooler/winspool_jobs.h"

namespace tavl::gr {
namespace {

constexpr DWORD kDeviceTextMode = 128;
// The largest job record taken from the spooler: a job's strings and device mode are far smaller.
constexpr DWORD kMaxJobInfoBytes = 1 << 20;

bool Continued(const DeviceRecord& record) { return (record.jobFlags & kJobContinuedAfterReset) != 0; }
// The first page of a pass-through job is the application's own: it gets no page framing.
bool FirstPassThroughPage(const DeviceRecord& record) { return record.passThrough && record.pageCount == 1; }

void FreeJobName(DeviceRecord* record) {
    FreeToPool(record->pool, record->jobName);
    record->jobName = nullptr;
    record->jobNameLength = 0;
}

// Whether the device mode's print method is the one the per-printer settings INI holds for the
// printer (key "PrnMethod" of the printer's section, 0 when missing).
bool PrintMethodMatchesSettingsIni(PrinterContext* context) {
    const INT stored = ReadIniInt(GetPrinterName(context), u"PrnMethod", 0, GetSettingsIniPath(context));
    return stored == static_cast<INT>(GetItemValue(context, kSettingPrnMethod));
}

// With EMF spooling the engine's document name may be the spool file's: the job's own name is the
// document the spooler holds for the job (GetJobW level 2). The name is used while the job
// information lives.
template <typename UseName>
void WithJobName(DeviceRecord* record, const WCHAR* documentName, UseName use) {
    if (record->emfSpooling == 0) return use(documentName);
    DWORD needed = 0;
    if (GetJobW(record->printer, record->jobId, 2, nullptr, 0, &needed) || needed < sizeof(JOB_INFO_2W) ||
        needed > kMaxJobInfoBytes) {
        return use(documentName);
    }
    PoolBuffer info(record->pool, needed);
    if (!info.As<BYTE>() || !GetJobW(record->printer, record->jobId, 2, info.As<BYTE>(), needed, &needed)) {
        return use(documentName);
    }
    const auto* job = info.As<JOB_INFO_2W>();
    use(job->pDocument && job->pDocument[0] ? job->pDocument : documentName);
}

}  // namespace

BOOL SetJobName(DeviceRecord* record, const WCHAR* name) {
    FreeJobName(record);
    const std::u16string clean = CleanJobName(name ? std::u16string_view(name) : std::u16string_view());
    if (clean.empty()) return TRUE;
    auto* bytes = static_cast<char*>(AllocFromPool(record->pool, 2 * clean.size() + 2));
    if (!bytes) return FALSE;
    const int length = UnicodeToMultiByte(bytes, clean.c_str(), static_cast<DWORD>(2 * clean.size()), kDeviceTextMode);
    bytes[length > 0 ? length : 0] = 0;
    record->jobName = bytes;
    record->jobNameLength = static_cast<int16_t>(length > 0 ? length : 0);
    return TRUE;
}

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    if (jobId != 0) record->jobId = jobId;
    JobSettingsAtStartDoc(record->context, record->devModeCopy, kStartDocMergeFlags, record->printer, record->jobId);
    if (record->context) {
        record->apiFlag = static_cast<uint32_t>(GetItemValue(record->context, kSettingApiUseFlag));
        if (!PrintMethodMatchesSettingsIni(record->context) &&
            !MergeInputDevMode(record->context, nullptr, kStartDocMergeFlags)) {
            return FALSE;
        }
    }
    const bool continued = Continued(*record);
    if (!continued) {
        if (!LoadOutputPlugin(record)) return FALSE;
        StartPluginJob(&record->stream, record->printer, record->jobId);
    }
    record->jobFlags |= kJobDocumentStarted;
    if (continued) return TRUE;
    record->pageCount = 0;
    record->jobFlags &= ~kJobPageOpen;
    // Without memory for it the job goes on without a name.
    WithJobName(record, documentName, [record](const WCHAR* name) { SetJobName(record, name); });
    return TRUE;
}

BOOL DrvStartPage(SURFOBJ* surface) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    OutputStream* stream = &record->stream;
    record->pageStarted = 1;
    CallPluginEntry(stream, plugin_entry::kStartPage);
    if (record->jobFlags & kJobOutputAborted) return FALSE;
    if (record->jobFlags & kJobPageOpen) return TRUE;
    record->jobFlags |= kJobPageOpen;
    record->pageCount += 1;

    if (record->pageCount == 1 || Continued(*record)) {
        record->jobFlags &= ~kJobContinuedAfterReset;
        ResetOutputStream(stream);
        if (!WriteJobHeaderPacket(stream, record->context)) return FALSE;
        if (record->pageCount == 1 && record->jobName && record->jobNameLength > 0 &&
            !WriteJobNamePacket(stream, record->jobName, static_cast<size_t>(record->jobNameLength))) {
            return FALSE;
        }
    }
    if (!FirstPassThroughPage(*record) && !WritePageHeaderPacket(stream, record->context)) return FALSE;
    InvalidateStateCaches(record->caches);
    ResetClipCache(record->clipCache);
    record->textCacheValid = 0;
    if (!FirstPassThroughPage(*record) &&
        !WritePageSetupRecord(stream, record->surfaceWidth, record->surfaceHeight, record->resolution,
                              record->resolution)) {
        return FALSE;
    }
    return TRUE;
}

BOOL DrvSendPage(SURFOBJ* surface) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    OutputStream* stream = &record->stream;
    ClearDownloadedGlyphs(record);
    CallPluginEntry(stream, plugin_entry::kEndPage);
    if (!FirstPassThroughPage(*record) && !WritePageEndRecord(stream)) return FALSE;
    if (!FlushOutputStream(stream)) return FALSE;
    if (!FirstPassThroughPage(*record) && !WritePageTrailerPacket(stream, record->context)) return FALSE;
    if (!(record->jobFlags & kJobPageOpen)) record->pageCount += 1;
    record->jobFlags &= ~kJobPageOpen;
    return TRUE;
}

BOOL DrvEndDoc(SURFOBJ* surface, FLONG) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) return FALSE;
    // A job the plug-in could not keep whole fails its end: the application learns its document
    // was lost.
    const BOOL ended = CloseOutputPlugin(&record->stream);
    const DWORD error = GetLastError();
    FreeJobName(record);
    record->jobFlags &= ~(kJobDocumentStarted | kJobContinuedAfterReset);
    if (!ended) SetLastError(error);
    return ended;
}

}  // namespace tavl::gr
