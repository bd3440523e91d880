// The document and page sequence: job header, job name, page headers, separators, command blocks
// and page trailers, in the order the printer expects them.
#include "gr2k/document/page_sequence.h"

#include "common/devmode/devmode_merge.h"
#include "common/ini/ini_access.h"
#include "common/paper/paper_setting_ids.h"
#include "common/settings/setting_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "gr2k/document/output_plugin.h"
#include "gr2k/document/page_sequence_needs.h"
#include "gr2k/stream/job_name_packet.h"
#include "gr2k/stream/template_packets.h"
#include "platform/wide_string.h"

namespace tavl::gr {
namespace {

constexpr DWORD kDeviceTextMode = 128;
constexpr uint16_t kApiUseFlag = 243;  // tdmAPIUseFlag

// Whether the device mode's print method is the one the per-printer settings INI holds for the
// printer (key "PrnMethod" of the printer's section, 0 when missing).
bool PrintMethodMatchesSettingsIni(PrinterContext* context) {
    const INT stored = ReadIniInt(GetPrinterName(context), u"PrnMethod", 0, GetSettingsIniPath(context));
    return stored == static_cast<INT>(GetItemValue(context, paper_setting::kPrnMethod));
}

bool Continued(const JobState& job) { return (job.jobFlags & job_flag::kContinuedAfterReset) != 0; }
// The first page of a pass-through job is the application's own: it gets no page framing.
bool FirstPassThroughPage(const JobState& job) { return job.passThrough && job.pageCount == 1; }

void FreeJobName(const DocumentTarget& target) {
    FreeToPool(target.stream->pool, target.job->jobName);
    target.job->jobName = nullptr;
    target.job->jobNameLength = 0;
}

void ResetPageState(const DocumentTarget& target) {
    if (target.resetPageState) target.resetPageState(target.record);
}

}  // namespace

BOOL SetJobName(const DocumentTarget& target, const WCHAR* name) {
    FreeJobName(target);
    const std::u16string clean = CleanJobName(name ? std::u16string_view(name) : std::u16string_view());
    if (clean.empty()) return TRUE;
    auto* bytes = static_cast<char*>(AllocFromPool(target.stream->pool, 2 * clean.size() + 2));
    if (!bytes) return FALSE;
    const int length = UnicodeToMultiByte(bytes, clean.c_str(), static_cast<DWORD>(2 * clean.size()), kDeviceTextMode);
    bytes[length > 0 ? length : 0] = 0;
    target.job->jobName = bytes;
    target.job->jobNameLength = static_cast<int16_t>(length > 0 ? length : 0);
    return TRUE;
}

BOOL StartDocument(const DocumentTarget& target, const WCHAR* documentName, DWORD jobId) {
    JobState& job = *target.job;
    if (jobId != 0) job.jobId = jobId;
    JobSettingsAtStartDoc(target.context, target.devModeCopy, kStartDocMergeFlags, target.printer, job.jobId);
    if (target.context) {
        job.apiFlag = static_cast<DWORD>(GetItemValue(target.context, kApiUseFlag));
        if (!PrintMethodMatchesSettingsIni(target.context) &&
            !MergeInputDevMode(target.context, nullptr, kStartDocMergeFlags)) {
            return FALSE;
        }
    }
    if (!Continued(job)) {
        if (!LoadOutputPlugin(target.stream, target.pluginFileName, target.printer)) return FALSE;
        StartPluginJob(target.stream, target.printer, job.jobId);
    }
    job.jobFlags |= job_flag::kDocumentStarted;
    if (Continued(job)) return TRUE;
    job.pageCount = 0;
    job.jobFlags &= ~job_flag::kPageOpen;
    SetJobName(target, documentName);  // without memory for it the job goes on without a name
    return TRUE;
}

BOOL StartPage(const DocumentTarget& target) {
    JobState& job = *target.job;
    OutputStream* stream = target.stream;
    job.pageStarted = 1;
    CallPluginEntry(stream, plugin_entry::kStartPage);
    if (job.jobFlags & job_flag::kOutputAborted) return FALSE;
    if (job.jobFlags & job_flag::kPageOpen) return TRUE;
    job.jobFlags |= job_flag::kPageOpen;
    job.pageCount += 1;

    const bool continued = Continued(job);
    if (job.pageCount == 1 || continued) {
        job.jobFlags &= ~job_flag::kContinuedAfterReset;
        ResetOutputStream(stream);
        if (!WriteJobHeaderPacket(stream, target.context)) return FALSE;
        if (job.pageCount == 1 && job.jobName && job.jobNameLength > 0 &&
            !WriteJobNamePacket(stream, job.jobName, static_cast<size_t>(job.jobNameLength))) {
            return FALSE;
        }
    }
    if (!FirstPassThroughPage(job) && !WritePageHeaderPacket(stream, target.context)) return FALSE;
    ResetPageState(target);
    if (!FirstPassThroughPage(job) &&
        !WritePageSetupRecord(stream, target.surfaceWidth, target.surfaceHeight, target.resolution, target.resolution)) {
        return FALSE;
    }
    return TRUE;
}

BOOL SendPage(const DocumentTarget& target) {
    JobState& job = *target.job;
    OutputStream* stream = target.stream;
    if (target.clearDownloadedGlyphs) target.clearDownloadedGlyphs(target.record);
    CallPluginEntry(stream, plugin_entry::kEndPage);
    if (!FirstPassThroughPage(job) && !WritePageEndRecord(stream)) return FALSE;
    if (!FlushOutputStream(stream)) return FALSE;
    if (!FirstPassThroughPage(job) && !WritePageTrailerPacket(stream, target.context)) return FALSE;
    if (!(job.jobFlags & job_flag::kPageOpen)) job.pageCount += 1;
    job.jobFlags &= ~job_flag::kPageOpen;
    return TRUE;
}

BOOL EndDocument(const DocumentTarget& target) {
    CloseOutputPlugin(target.stream);
    FreeJobName(target);
    target.job->jobFlags &= ~(job_flag::kDocumentStarted | job_flag::kContinuedAfterReset);
    return TRUE;
}

}  // namespace tavl::gr
