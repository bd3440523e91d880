// Printing the built-in test page on a printer of the selected machine as the graphics engine does:
// the installed renderer loaded through the engine host, its hooks driven for one document.
#pragma once

#include <string>

namespace tavl::printhost {

// The plug-in's settings file in the system folder, and the section and keys it reads.
constexpr char16_t kPluginIniName[] = u"TVK7J123.ini";
constexpr char16_t kPluginSection[] = u"Output";
constexpr char16_t kPluginJobFileKey[] = u"JobFile";
constexpr char16_t kPluginWriteLimitKey[] = u"WriteLimit";
constexpr char16_t kTestPageDocumentName[] = u"TAVL test page";

// The Windows path of the plug-in's settings file.
std::u16string PluginIniPath();
// Tells the plug-in where to write the next jobs (an empty path: drop the bytes).
bool SetPluginJobFile(const std::u16string& jobFile);
// The full path of the printer's renderer (its driver file); empty when the printer has none.
std::u16string RendererPath(const std::u16string& printerName);

// Prints the built-in test page on the printer into the job file (a Windows path of the machine);
// the report says why it failed.
bool PrintTestPage(const std::u16string& printerName, const std::u16string& jobFile, std::string& report);

}  // namespace tavl::printhost
