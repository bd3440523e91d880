// The document calls of a printer context: StartDocW, StartPage, EndPage, EndDoc, AbortDoc and the
// escapes, each preceded (and StartDocW and EndDoc followed) by the interface DLL's document event,
// as Windows GDI calls them; the driver's calls run as in the spooler, for the caller as its client.
// The page's recorded drawing is played back when the page ends, or with
// EMF spooling written into the job's spool file, which the print processor plays when it ends.
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winddiui.h"
#include "printing/printer_dc.h"
#include "printing/spool_file.h"
#include "security/security_token.h"
#include "spooler/spooler_job_ids.h"
#include "spooler/spooler_job_records.h"

namespace tavl::platform::printing {
namespace {

template <typename Hook>
Hook HookOf(const engine::EngineHost& host, ULONG index) {
    return reinterpret_cast<Hook>(reinterpret_cast<void (*)()>(host.Hook(index)));
}

std::u16string UserName() {
    char16_t name[257] = {};
    DWORD size = 257;
    return GetUserNameW(name, &size) ? std::u16string(name) : std::u16string();
}

// The page's calls on the surface, band by band on a banding surface.
bool PlayPage(PrinterDc& context) {
    engine::EngineHost& host = *context.host;
    bool drawn = true;
    auto draw = [&](SURFOBJ* surface, POINTL origin) {
        for (const PageRecord& call : context.page) drawn = PlayPageRecord(call, surface, origin) && drawn;
    };
    const bool sent = host.IsBanding() ? host.BandLoop(draw) : (draw(host.Surface(), POINTL{0, 0}), host.SendPage());
    context.page.clear();
    return sent && drawn;
}

}  // namespace

// The document has ended, whole or not: the spooler's record of the job goes, unless the job waits
// in the queue held.
void EndJob(PrinterDc& context) {
    if (context.jobId != 0 && !context.jobHeld) spooler::ForgetJob(context.printerName, context.jobId);
    context.jobId = 0;
    context.jobHeld = false;
    context.inDocument = false;
    context.pageOpen = false;
    context.page.clear();
    context.clip.clear();
    context.clipped = false;
}

void AbortJob(PrinterDc& context) {
    const SpoolerClientScope spooler;
    if (context.jobId != 0) spooler::MarkJobDeleting(context.printerName, context.jobId);
    context.page.clear();
    if (context.spooling) FinishSpoolFile(context, false);
    else context.host->EndDoc();
    EndJob(context);
}

bool StartDriverDocument(PrinterDc& context, std::u16string documentName, DWORD jobId) {
    using StartDocHook = BOOL (*)(SURFOBJ*, LPWSTR, DWORD);
    auto startDoc = HookOf<StartDocHook>(*context.host, INDEX_DrvStartDoc);
    if (!startDoc || !startDoc(context.host->Surface(), documentName.data(), jobId)) return false;
    context.inDocument = true;
    context.jobId = jobId;
    return true;
}

}  // namespace tavl::platform::printing

using namespace tavl::platform::printing;

extern "C" {

WINAPI_EXPORT int StartDocW(HDC dc, const DOCINFOW* info) {
    // The driver's document calls run in the spooler for its client (who prints).
    const tavl::platform::SpoolerClientScope spooler;
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || !info || context->inDocument) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return SP_ERROR;
    }
    const std::u16string document = info->lpszDocName ? info->lpszDocName : u"";
    // With EMF spooling the escapes the interface DLL sends from here on go into the spool file.
    context->spoolDatatype = PrinterDatatype(context->printer);
    context->spooling = SpoolsEmf(context->spoolDatatype);
    if (SendDocumentEvent(*context, dc, DOCUMENTEVENT_STARTDOC, sizeof(void*), const_cast<DOCINFOW**>(&info)) ==
        DOCUMENTEVENT_FAILURE) {
        FinishSpoolFile(*context, false);
        return SP_ERROR;
    }
    // The spooler keeps the job while it prints (GetJobW answers for it), under an id no other job
    // of the machine has, in this process or another.
    const DWORD jobId = tavl::platform::spooler::NextMachineJobId();
    if (jobId == 0 || !tavl::platform::spooler::RecordJob(context->printerName, jobId, UserName(), document)) {
        FinishSpoolFile(*context, false);
        return SP_ERROR;
    }
    if (context->spooling) {
        // The driver starts the document when the print processor plays the spool file.
        context->jobId = jobId;
        if (!OpenSpoolFile(*context, document)) {
            FinishSpoolFile(*context, false);
            EndJob(*context);
            return SP_ERROR;
        }
        context->inDocument = true;
    } else if (!StartDriverDocument(*context, document, jobId)) {
        tavl::platform::spooler::ForgetJob(context->printerName, jobId);
        return SP_ERROR;
    }
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_STARTDOCPOST, sizeof jobId, &context->jobId);
    return static_cast<int>(jobId);
}

WINAPI_EXPORT int StartPage(HDC dc) {
    // The driver's document calls run in the spooler for its client (who prints).
    const tavl::platform::SpoolerClientScope spooler;
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || !context->inDocument || context->pageOpen) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    if (SendDocumentEvent(*context, dc, DOCUMENTEVENT_STARTPAGE) == DOCUMENTEVENT_FAILURE) return 0;
    if (!context->spooling && !context->host->StartPage()) return 0;
    context->pageOpen = true;
    return 1;
}

WINAPI_EXPORT int EndPage(HDC dc) {
    // The driver's document calls run in the spooler for its client (who prints).
    const tavl::platform::SpoolerClientScope spooler;
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || !context->pageOpen) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    if (SendDocumentEvent(*context, dc, DOCUMENTEVENT_ENDPAGE) == DOCUMENTEVENT_FAILURE) return 0;
    context->pageOpen = false;
    if (context->spooling) {
        const bool spooled = AppendSpool(*context, EncodeSpoolPage(context->page));
        context->page.clear();
        return spooled ? 1 : 0;
    }
    return PlayPage(*context) ? 1 : 0;
}

WINAPI_EXPORT int EndDoc(HDC dc) {
    // The driver's document calls run in the spooler for its client (who prints).
    const tavl::platform::SpoolerClientScope spooler;
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || !context->inDocument) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_ENDDOC);
    // A page left open is ended first, as GDI does.
    bool ended = !context->pageOpen || EndPage(dc) > 0;
    ended = (context->spooling ? FinishSpoolFile(*context, true) : context->host->EndDoc()) && ended;
    // A document that did not end whole answers with the reason its job was lost.
    const DWORD error = GetLastError();
    EndJob(*context);
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_ENDDOCPOST);
    if (!ended) SetLastError(error);
    return ended ? 1 : 0;
}

WINAPI_EXPORT int AbortDoc(HDC dc) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || !context->inDocument) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return SP_ERROR;
    }
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_ABORTDOC);
    AbortJob(*context);
    return 1;
}

WINAPI_EXPORT int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || inputSize < 0 || outputSize < 0) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return -1;
    }
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_ESCAPE);
    // With EMF spooling an escape that only gives the driver something reaches the driver that
    // prints the job too, at its place in the spool file.
    if (context->spooling && outputSize == 0 && (inputSize == 0 || input)) {
        // An input past the spool file's bound for escapes is not recorded; the job goes on.
        const auto* bytes = reinterpret_cast<const uint8_t*>(input);
        const std::vector<uint8_t> record = EncodeSpoolEscape({escape, std::vector<uint8_t>(bytes, bytes + inputSize)});
        if (!record.empty()) AppendSpool(*context, record);
    }
    using EscapeHook = ULONG (*)(SURFOBJ*, ULONG, ULONG, LPVOID, ULONG, LPVOID);
    auto driverEscape = HookOf<EscapeHook>(*context->host, INDEX_DrvEscape);
    if (!driverEscape) return 0;
    return static_cast<int>(driverEscape(context->host->Surface(), static_cast<ULONG>(escape),
                                         static_cast<ULONG>(inputSize), const_cast<char*>(input),
                                         static_cast<ULONG>(outputSize), output));
}

WINAPI_EXPORT int Escape(HDC dc, int escape, int inputSize, LPCSTR input, void*) {
    switch (escape) {
    case NEWFRAME:
        return EndPage(dc) > 0 && StartPage(dc) > 0 ? 1 : SP_ERROR;
    case ABORTDOC:
        return AbortDoc(dc);
    default:
        return ExtEscape(dc, escape, inputSize, input, 0, nullptr);
    }
}

WINAPI_EXPORT int GetDeviceCaps(HDC dc, int index) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) return 0;
    const GDIINFO& info = context->host->GdiInfo();
    switch (index) {
    case HORZRES: return static_cast<int>(info.ulHorzRes);
    case VERTRES: return static_cast<int>(info.ulVertRes);
    case LOGPIXELSX: return static_cast<int>(info.ulLogPixelsX);
    case LOGPIXELSY: return static_cast<int>(info.ulLogPixelsY);
    case PHYSICALWIDTH: return static_cast<int>(info.szlPhysSize.cx);
    case PHYSICALHEIGHT: return static_cast<int>(info.szlPhysSize.cy);
    case PHYSICALOFFSETX: return static_cast<int>(info.ptlPhysOffset.x);
    case PHYSICALOFFSETY: return static_cast<int>(info.ptlPhysOffset.y);
    default: return 0;
    }
}

}  // extern "C"
