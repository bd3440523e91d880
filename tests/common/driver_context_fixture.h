// A machine with one printer and a printer context over it, for the base-service tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/devmode_header.h"
#include "common/devmode_layout.h"
#include "common/model_record.h"
#include "common/printer_context.h"
#include "common/setting_access.h"
#include "common/setting_ids.h"
#include "platform/machine_control.h"
#include "platform/win32.h"
#include "setting_access_fixture.h"
#include "support/test_machine.h"

// A machine with one installed printer and a printer context over it (work area, model record and
// a compiled-image block carrying the resource DLL name), for the base-service tests.

namespace tavl::test {

constexpr char16_t kContextDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";
constexpr char16_t kContextDriverName[] = u"TAVL Office Driver";

struct ContextOptions {
    std::u16string printerName = u"Office Copier";
    std::u16string serverName;  // set for a connection to another server
    std::u16string driverFile = u"tavlgr.dll";
    std::u16string helpFile = u"TVK7K1gm.HLP";
    std::u16string resourceDllName = u"TVK7K1xx.DLL";  // empty: the image holds no name
    bool installPrinter = true;
};

class DriverContext {
public:
    explicit DriverContext(const ContextOptions& options = {}) : options_(options) {
        machine::DriverSetup driver;
        driver.name = kContextDriverName;
        driver.driverFile = options.driverFile;
        driver.configFile = u"tavlui.dll";
        driver.dataFile = u"model.tmd";
        driver.helpFile = options.helpFile;
        EXPECT_TRUE(machine::InstallDriver(driver));
        if (options.installPrinter) {
            machine::PrinterSetup printer;
            printer.name = options.printerName;
            printer.serverName = options.serverName;
            printer.driverName = driver.name;
            EXPECT_TRUE(machine::InstallPrinter(printer));
            std::u16string name = FullPrinterName();
            EXPECT_TRUE(OpenPrinterW(name.data(), &printer_, nullptr));
        }

        model_.settingsIniName = u"TVK7K1.ini";
        model_.outputPluginName = u"TVK7K1PI.DLL";
        model_.modelIniName = u"TVK7K1.mdl";
        model_.packageInstallerIniName = u"TVK7K1IN.ini";
        model_.defaultDriverLanguageText = u"TAVL Fallback Driver";
        model_.defaultLanguageId = 1;
        model_.defaultDspUnit = 0;
        SetImageResourceName(options.resourceDllName);

        // Settings live in the device mode of a setting context over its own copy of the catalogue.
        PrinterContext& context = *Context();
        context.printer = printer_;
        context.modelRecord = &model_;
        SetSetting(kLanguageSetting, model_.defaultLanguageId);
        SetSetting(kDisplayUnitSetting, model_.defaultDspUnit);
    }
    ~DriverContext() {
        PrinterContext& context = *Context();
        if (context.languageResourceDll) FreeLibrary(context.languageResourceDll);
        if (context.bitmapResourceDll) FreeLibrary(context.bitmapResourceDll);
        if (printer_) ClosePrinter(printer_);
    }
    DriverContext(const DriverContext&) = delete;
    DriverContext& operator=(const DriverContext&) = delete;

    PrinterContext* Context() { return settings_.Context(); }
    // The language index, and the display unit (0 = 0.1 mm).
    static constexpr uint16_t kLanguageSetting = kSettingLanguageId;
    static constexpr uint16_t kDisplayUnitSetting = kSettingDisplayUnit;
    void SetSetting(uint16_t id, LONG_PTR value) { SetItemValue(Context(), id, value); }
    ModelRecord& Model() { return model_; }
    ContextWorkArea& WorkArea() { return settings_.WorkArea(); }
    HANDLE Printer() const { return printer_; }
    const TestMachine& Machine() const { return machine_; }

    std::u16string FullPrinterName() const {
        return options_.serverName.empty()
                   ? options_.printerName
                   : u"\\\\" + options_.serverName + u"\\" + options_.printerName;
    }

    // A compiled-image block: the header with its total size and the resource DLL name behind it.
    void SetImageResourceName(const std::u16string& name) {
        constexpr size_t kHeader = 6936;
        image_.assign(kHeader + (name.size() + 1) * sizeof(char16_t), 0);
        const uint32_t total = static_cast<uint32_t>(image_.size());
        const uint32_t offset = name.empty() ? 0 : static_cast<uint32_t>(kHeader);
        std::memcpy(image_.data() + 32, &total, 4);
        std::memcpy(image_.data() + 6888, &offset, 4);
        std::memcpy(image_.data() + kHeader, name.c_str(), (name.size() + 1) * sizeof(char16_t));
        Context()->modelImage = reinterpret_cast<ModelImage*>(image_.data());
    }

    // Copies a built package file into the driver folder under its Windows name.
    bool InstallPackageFile(const std::string& builtName, const std::u16string& windowsName) const {
        const std::string source = std::string(TAVL_BINARY_DIR) + "/package/" + builtName;
        std::FILE* in = std::fopen(source.c_str(), "rb");
        if (!in) return false;
        std::string bytes;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
        std::fclose(in);
        return machine_.WriteHostFile(std::u16string(kContextDriverFolder) + windowsName, bytes);
    }

private:
    TestMachine machine_;
    ContextOptions options_;
    HANDLE printer_ = nullptr;
    ModelRecord model_{};
    std::vector<uint8_t> image_;
    SettingContext settings_;  // declared last: built before the constructor's body, gone first
};

}  // namespace tavl::test
