// Each driver library exports exactly its entry points, and nothing of the common code leaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The dynamic symbols a shared object defines, as the dynamic linker sees them.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
    std::set<std::string> symbols;
    std::string command = "nm -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return symbols;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        auto space = text.find_last_of(' ');
        std::string name = text.substr(space + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (auto at = name.find('@'); at != std::string::npos) name.resize(at);
        symbols.insert(name);
    }
    pclose(pipe);
    return symbols;
}

struct ExportCase {
    const char* library;
    std::set<std::string> entryPoints;
};

TEST(Exports, EachDriverLibraryExportsExactlyItsEntryPoints) {
    const ExportCase cases[] = {
        {"libtavlui.so",
         {"DevQueryPrintEx", "DllInitialize", "DrvAdvancedDocumentProperties", "DrvConvertDevMode",
          "DrvDeviceCapabilities", "DrvDevicePropertySheets", "DrvDocumentEvent", "DrvDocumentProperties",
          "DrvDocumentPropertySheets", "DrvPrinterEvent", "DrvUpgradePrinter", "PrinterProperties"}},
        {"libtavlgr.so", {"DllEntryPoint", "DrvEnableDriver", "DrvQueryDriverInfo", "DrvDisableDriver"}},
        {"libtavlexc.so",
         {"ExcFreeExclusive", "ExcGetCommandBase", "ExcGetCommandChange", "ExcGetCommandValue", "ExcGetDriverDevmode",
          "ExcGetExclusive", "ExcGetIniFileName", "ExcGetPrinterOption", "ExcGetPrinterValue", "ExcGetWaterMarkList",
          "ExcSetCommandBase", "ExcUpdateCommand", "TAVLDrvCheckAPIVer", "TAVLDrvDisable", "TAVLDrvEnable",
          "TAVLDrvGetCaps", "TAVLDrvGetDevmode", "TAVLDrvGetDevmodeEx", "TAVLDrvGetLastError", "TAVLDrvGetStatus",
          "TAVLDrvInit", "TAVLDrvRestoreQualityData", "TAVLDrvSaveQualityData", "TAVLDrvSetStatus"}},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_EQ(DefinedDynamicSymbols(std::string(TAVL_BINARY_DIR) + "/" + c.library), c.entryPoints);
    }
}

}  // namespace
