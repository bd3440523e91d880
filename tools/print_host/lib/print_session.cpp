// The print session of the print host: the parts of a device record and the job's plug-in settings.
#include "print_session.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/model_tables/model_record.h"
#include "platform/kernel32.h"
#include "platform/winspool.h"

namespace tavl::printhost {
namespace {

// Drives one print job straight through the document sequence: start, one page, end. PrintSession
// gathers what that sequence needs into one target: printer handle, context, job state and an
// output stream fed from a memory pool. PrintTestPage names the job file in the plug-in's settings
// first, then opens the session and runs the sequence on its target. The constructor reports
// failure only through Ready(), so callers check that before using the target.
constexpr DWORD kResolution = 600;
// A4 at 600 dots per inch.
constexpr DWORD kPageWidth = 4960;
constexpr DWORD kPageHeight = 7016;

}  // namespace

std::u16string PluginIniPath() {
    char16_t folder[261] = {};
    const UINT length = GetSystemDirectoryW(folder, 261);
    // A result of 261 or more is the size the call would have needed, so the folder is not in the
    // buffer.
    if (length == 0 || length >= 261) return {};
    return std::u16string(folder, length) + u"\\" + kPluginIniName;
}

bool SetPluginJobFile(const std::u16string& jobFile) {
    const std::u16string ini = PluginIniPath();
    return !ini.empty() && WritePrivateProfileStringW(kPluginSection, kPluginJobFileKey, jobFile.c_str(), ini.c_str());
}

PrintSession::PrintSession(const std::u16string& printerName) {
    std::u16string name = printerName;
    if (!OpenPrinterW(name.data(), &printer_, nullptr)) return;
    pool_ = gr::CreateDevicePool();
    stream_ = std::make_unique<gr::OutputStream>();
    PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, 0);
    // Until the context is stored in target_ the destructor does not know it, so this early exit
    // closes it here.
    if (!pool_ || !context) {
        if (context) ClosePrinterContext(context);
        return;
    }
    stream_->ownerHandle = printer_;
    stream_->owner = &job_;
    stream_->pool = pool_;
    gr::ResetOutputStream(stream_.get());
    target_.job = &job_;
    target_.stream = stream_.get();
    target_.context = context;
    target_.printer = printer_;
    target_.pluginFileName = context->modelRecord ? context->modelRecord->outputPluginName : nullptr;
    target_.surfaceWidth = kPageWidth;
    target_.surfaceHeight = kPageHeight;
    target_.resolution = kResolution;
    ready_ = true;
}

PrintSession::~PrintSession() {
    // The order matters: stream blocks go back before their pool is destroyed, and the context
    // closes before the printer it was opened on. A half-built session has null members, which are
    // skipped.
    if (stream_ && stream_->pool) gr::FreeStreamBlocks(stream_.get());
    if (target_.context) ClosePrinterContext(target_.context);
    if (pool_) gr::DestroyDevicePool(pool_);
    if (printer_) ClosePrinter(printer_);
}

bool PrintTestPage(const std::u16string& printerName, const std::u16string& jobFile, std::string& report) {
    if (!SetPluginJobFile(jobFile)) {
        report += "cannot write the output plug-in's settings\n";
        return false;
    }
    PrintSession session(printerName);
    if (!session.Ready()) {
        report += "cannot open the printer and its settings\n";
        return false;
    }
    const gr::DocumentTarget& target = session.Target();
    if (!gr::StartDocument(target, u"TAVL test page", 1)) {
        report += "the document did not start (no output plug-in)\n";
        return false;
    }
    // The page carries what the renderer's drawing hooks give it; the page framing is all there is
    // until they draw.
    const bool printed = gr::StartPage(target) && gr::SendPage(target);
    // The document is ended even when the page failed, since it had started.
    gr::EndDocument(target);
    if (!printed) report += "the page was not printed: the output plug-in refused its bytes\n";
    return printed;
}

}  // namespace tavl::printhost
