// Printing the built-in test page on a printer of the selected machine as the graphics engine does:
// the installed renderer loaded through the engine host, its hooks driven for one document.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/winddi.h"
#include "test_page_devmode.h"

namespace tavl::printhost {

// The plug-in's settings file in the system folder, and the section and keys it reads.
constexpr char16_t kPluginIniName[] = u"TVK7J123.ini";
constexpr char16_t kPluginSection[] = u"Output";
constexpr char16_t kPluginJobFileKey[] = u"JobFile";
constexpr char16_t kPluginWriteLimitKey[] = u"WriteLimit";
constexpr char16_t kTestPageDocumentName[] = u"TAVL test page";
constexpr char16_t kDocumentName[] = u"TAVL document";

// The Windows path of the plug-in's settings file.
std::u16string PluginIniPath();
// Tells the plug-in where to write the next jobs (an empty path: each job is kept in the spool folder
// under its job id's name). The settings file decides where every user's jobs go, so only
// administrators change it: for another user this succeeds only when it already names the job file
// (an administrator's run set it).
bool SetPluginJobFile(const std::u16string& jobFile);
// The report line when the plug-in's settings cannot be set, with the reason.
inline constexpr char kPluginSettingsRefused[] =
    "cannot write the output plug-in's settings: only an administrator chooses where jobs go (run this tool once as "
    "an administrator; then every user prints into its job file)";
// The full path of the printer's renderer (its driver file); empty when the printer has none.
std::u16string RendererPath(const std::u16string& printerName);

// How the renderer prints: band images, or the drawing calls as command records.
enum class OutputMode { Raster, Vector };

// Prints the built-in test page on the printer into the job file (a Windows path of the machine);
// the report says why it failed.
bool PrintTestPage(const std::u16string& printerName, const std::u16string& jobFile, std::string& report,
                   OutputMode mode = OutputMode::Raster);

// Draws page `page` (of pageSize dots) of a document on a surface (the whole page, or a band whose
// top left lies at origin on the page); false when a drawing call fails (the report says which).
using DrawPage = std::function<bool(size_t page, SURFOBJ* surface, POINTL origin, SIZEL pageSize, std::string& report)>;
// Prints pages of a document through the renderer as the graphics engine does: the document
// started, each page drawn (band by band in raster mode) and sent, the document ended.
bool PrintPages(const std::u16string& printerName, const std::u16string& jobFile, const std::u16string& documentName,
                OutputMode mode, size_t pageCount, const DrawPage& draw, std::string& report,
                TextOutput text = TextOutput::Fonts);
// Prints a document script (document_script.h).
bool PrintDocument(const std::u16string& printerName, const std::u16string& jobFile, std::string_view script,
                   OutputMode mode, std::string& report);

}  // namespace tavl::printhost
