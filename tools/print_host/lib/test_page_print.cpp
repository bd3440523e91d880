// The print host's job: the plug-in's settings, the renderer's path and the test page.
#include "test_page_print.h"

#include <vector>

#include "platform/engine/engine_host_control.h"
#include "test_page_devmode.h"
#include "test_page_drawing.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl::printhost {
namespace {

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
    return !ini.empty() && WritePrivateProfileStringW(kPluginSection, kPluginJobFileKey, jobFile.c_str(), ini.c_str());
}

std::u16string RendererPath(const std::u16string& printerName) {
    OpenPrinter printer(printerName);
    DWORD needed = 0;
    if (!printer.get()) return {};
    GetPrinterDriverW(printer.get(), nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed == 0 || !GetPrinterDriverW(printer.get(), nullptr, 2, info.data(), needed, &needed)) return {};
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
    return driver->pDriverPath ? std::u16string(driver->pDriverPath) : std::u16string();
}

bool PrintTestPage(const std::u16string& printerName, const std::u16string& jobFile, std::string& report) {
    if (!SetPluginJobFile(jobFile)) {
        report += "cannot write the output plug-in's settings\n";
        return false;
    }
    OpenPrinter printer(printerName);
    const std::u16string renderer = RendererPath(printerName);
    engine::EngineHost host;
    if (!printer.get() || renderer.empty() || !host.Load(renderer)) {
        report += "cannot open the printer and load its renderer\n";
        return false;
    }
    const std::vector<BYTE> devMode = TestPageDevMode(printer.get());
    if (devMode.empty() || !host.EnablePDEV(reinterpret_cast<const DEVMODEW*>(devMode.data()), printer.get(), printerName) ||
        !host.EnableSurface()) {
        report += "the renderer refused the printer's device\n";
        return false;
    }
    if (!host.StartDoc(kTestPageDocumentName, 1)) {
        report += "the document did not start (no output plug-in)\n";
        return false;
    }
    // The page in the device's dots, drawn band by band through the engine.
    const auto pageWidth = static_cast<LONG>(host.GdiInfo().ulHorzRes);
    const auto pageHeight = static_cast<LONG>(host.GdiInfo().ulVertRes);
    bool drawn = true;
    const bool printed = host.PrintPage([&](SURFOBJ* band, POINTL origin) {
        drawn = DrawTestPageBand(band, origin, pageWidth, pageHeight) && drawn;
    });
    host.EndDoc();
    if (!drawn) report += "the engine refused to draw the test page\n";
    if (!printed) report += "the page was not printed: the output plug-in refused its bytes\n";
    return printed && drawn;
}

}  // namespace tavl::printhost
