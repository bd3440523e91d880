// The print host's job: the plug-in's settings, the renderer's path and the test page.
#include "test_page_print.h"

#include <vector>

#include "platform/engine/engine_host_control.h"
#include "document_script.h"
#include "page_canvas.h"
#include "test_page_devmode.h"
#include "test_page_drawing.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl::printhost {
namespace {

// Prints a document through the printer's installed renderer, loaded into an engine host.
// PrintTestPage and PrintDocument differ only in the drawing callback, page count, document name
// and text mode they hand to PrintPages, which does the work. PrintPages sets the job file, finds
// and loads the renderer, enables device and surface, starts the document, and then lets the host
// call the callback for every surface it wants drawn. Each step relies on the one before, and the
// first failure adds a line to the report and ends the job.
constexpr UINT kPathChars = 261;

// A printer handle closed when it goes out of scope.
class OpenPrinter {
public:
    explicit OpenPrinter(const std::u16string& name) {
        std::u16string copy = name;
        if (!OpenPrinterW(copy.data(), &handle_, nullptr)) handle_ = nullptr;
    }
    ~OpenPrinter() {
        if (handle_) ClosePrinter(handle_);
    }
    OpenPrinter(const OpenPrinter&) = delete;
    OpenPrinter& operator=(const OpenPrinter&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace

std::u16string PluginIniPath() {
    char16_t folder[kPathChars] = {};
    const UINT length = GetSystemDirectoryW(folder, kPathChars);
    if (length == 0 || length >= kPathChars) return {};
    return std::u16string(folder, length) + u"\\" + kPluginIniName;
}

bool SetPluginJobFile(const std::u16string& jobFile) {
    const std::u16string ini = PluginIniPath();
    if (ini.empty()) return false;
    char16_t current[kPathChars] = {};
    GetPrivateProfileStringW(kPluginSection, kPluginJobFileKey, u"", current, kPathChars, ini.c_str());
    // A setting that already names this file counts as success without a write, so a user who may
    // not change the settings can still print. Case is ignored, as in Windows paths. An empty job
    // file skips the shortcut, because a missing key also reads as empty and would look like a
    // match.
    if (!jobFile.empty() && WideCompareNoCase(current, jobFile.c_str()) == 0) return true;
    return WritePrivateProfileStringW(kPluginSection, kPluginJobFileKey, jobFile.c_str(), ini.c_str());
}

std::u16string RendererPath(const std::u16string& printerName) {
    OpenPrinter printer(printerName);
    DWORD needed = 0;
    if (!printer.get()) return {};
    // The first call has no buffer and serves only to learn the size; needed stays 0 when the
    // printer gives none. Level 2 selects DRIVER_INFO_2W, whose strings lie in the same buffer, so
    // the path is copied out before info goes away.
    GetPrinterDriverW(printer.get(), nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed == 0 || !GetPrinterDriverW(printer.get(), nullptr, 2, info.data(), needed, &needed)) return {};
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
    return driver->pDriverPath ? std::u16string(driver->pDriverPath) : std::u16string();
}

bool PrintPages(const std::u16string& printerName, const std::u16string& jobFile, const std::u16string& documentName,
                OutputMode mode, size_t pageCount, const DrawPage& draw, std::string& report, TextOutput text) {
    if (!SetPluginJobFile(jobFile)) {
        report += std::string(kPluginSettingsRefused) + "\n";
        return false;
    }
    OpenPrinter printer(printerName);
    const std::u16string renderer = RendererPath(printerName);
    // Declared after the printer, so the host is destroyed first, while the printer handle it was
    // given is still open.
    engine::EngineHost host;
    if (!printer.get() || renderer.empty() || !host.Load(renderer)) {
        report += "cannot open the printer and load its renderer\n";
        return false;
    }
    const std::vector<BYTE> devMode = TestPageDevMode(printer.get(), mode == OutputMode::Raster, text);
    // The checks run left to right: the surface is enabled only on a device that accepted the
    // device mode.
    if (devMode.empty() || !host.EnablePDEV(reinterpret_cast<const DEVMODEW*>(devMode.data()), printer.get(), printerName) ||
        !host.EnableSurface()) {
        report += "the renderer refused the printer's device\n";
        return false;
    }
    if (!host.StartDoc(documentName, 1)) {
        report += "the document did not start (no output plug-in)\n";
        return false;
    }
    // The page in the device's dots.
    const SIZEL pageSize{static_cast<LONG>(host.GdiInfo().ulHorzRes), static_cast<LONG>(host.GdiInfo().ulVertRes)};
    bool drawn = true;
    bool printed = true;
    for (size_t page = 0; page < pageCount && printed; ++page) {
        printed = host.PrintPage([&](SURFOBJ* surface, POINTL origin) {
            // draw stands before && so that it runs for every surface, even after an earlier one
            // failed. With three bands of which the second fails, the third is still drawn and
            // drawn ends false. A drawing failure does not stop the page loop; only a page that
            // fails to print does.
            drawn = draw(page, surface, origin, pageSize, report) && drawn;
        });
    }
    host.EndDoc();
    if (!drawn) report += "the drawing calls failed\n";
    if (!printed) report += "the page was not printed: the output plug-in refused its bytes\n";
    return printed && drawn;
}

bool PrintTestPage(const std::u16string& printerName, const std::u16string& jobFile, std::string& report,
                   OutputMode mode) {
    return PrintPages(printerName, jobFile, kTestPageDocumentName, mode, 1,
                      [&](size_t, SURFOBJ* surface, POINTL origin, SIZEL page, std::string& why) {
                          if (DrawTestPageBand(surface, origin, page.cx, page.cy)) return true;
                          why += "the engine refused to draw the test page\n";
                          return false;
                      },
                      report);
}

bool PrintDocument(const std::u16string& printerName, const std::u16string& jobFile, std::string_view script,
                   OutputMode mode, std::string& report) {
    DocumentScript document;
    std::string error;
    if (!ReadDocumentScript(script, document, error)) {
        report += error + "\n";
        return false;
    }
    // A reference is enough, as PrintPages finishes with the callback before document goes out of
    // scope.
    const std::vector<ScriptPage>& pages = document.pages;
    return PrintPages(printerName, jobFile, kDocumentName, mode, pages.size(),
                      [&](size_t page, SURFOBJ* surface, POINTL origin, SIZEL, std::string& why) {
                          PageCanvas canvas(surface, origin);
                          std::string fault;
                          if (DrawScriptPage(pages[page], canvas, fault)) return true;
                          // The callback runs once per band, so the same fault can come back many
                          // times for one page; it is added only if the report does not hold it
                          // yet.
                          if (why.find(fault) == std::string::npos) why += fault + "\n";
                          return false;
                      },
                      report, document.textAsBitmap ? TextOutput::Bitmaps : TextOutput::Fonts);
}

}  // namespace tavl::printhost
