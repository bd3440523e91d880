// A printer context with a setting table and the model's own record, for the device-mode tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/context_template.h"
#include "common/devmode_layout.h"
#include "common/dm_state_flags.h"
#include "common/model_record.h"
#include "common/printer_context.h"
#include "common/setting_catalogue.h"
#include "common/system_tests.h"
#include "platform/machine_control.h"
#include "platform/win32.h"
#include "support/test_machine.h"

namespace tavl::test {

struct DevModePrinterOptions {
    std::u16string serverName;  // set for a connection to another server
    DWORD attributes = PRINTER_ATTRIBUTE_LOCAL;
};

// A machine with one printer of the driver "TAVL Device Mode Driver" and a context over it: the
// model's record, its own copy of the setting catalogue, a work area that asks for the
// administrator test, and no compiled image (every compiled default is 0).
class DevModeContext {
public:
    explicit DevModeContext(const DevModePrinterOptions& options = {}) {
        ForgetCachedSystemAnswers();
        machine::DriverSetup driver;
        driver.name = u"TAVL Device Mode Driver";
        driver.driverFile = u"tavlgr.dll";
        driver.configFile = u"tavlui.dll";
        driver.dataFile = u"model.tmd";
        EXPECT_TRUE(machine::InstallDriver(driver));
        machine::PrinterSetup printer;
        printer.name = u"Office Copier";
        printer.serverName = options.serverName;
        printer.driverName = driver.name;
        printer.attributes = options.attributes;
        EXPECT_TRUE(machine::InstallPrinter(printer));
        printerName_ = options.serverName.empty() ? printer.name : u"\\\\" + options.serverName + u"\\" + printer.name;
        EXPECT_TRUE(OpenPrinterW(printerName_.data(), &printer_, nullptr));

        model_ = *GetTemplateModelRecord();
        const auto catalogue = GetSettingCatalogue();
        rows_.assign(catalogue.begin(), catalogue.end());
        table_ = SettingItemTable{static_cast<int16_t>(rows_.size()), rows_.data()};
        workArea_->testAdministrator = 1;
        context_.printer = printer_;
        context_.workArea = workArea_.get();
        context_.modelRecord = &model_;
        context_.settingItems = &table_;
    }
    ~DevModeContext() {
        FreeMemory(context_.devMode);
        if (printer_) ClosePrinter(printer_);
        ForgetCachedSystemAnswers();
    }
    DevModeContext(const DevModeContext&) = delete;
    DevModeContext& operator=(const DevModeContext&) = delete;

    PrinterContext* Context() { return &context_; }
    ModelRecord& Model() { return model_; }

    // Gives the context a fresh zero-filled device mode (replacing any it had) and returns it.
    DriverDevMode* NewDevMode() {
        FreeMemory(context_.devMode);
        context_.devMode = AllocDriverDevMode().release();
        return context_.devMode;
    }
    // Stores bytes as the printer's default device mode through an administrator's handle.
    bool StoreDefaultDevMode(std::vector<uint8_t> bytes) {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE admin = nullptr;
        if (!OpenPrinterW(printerName_.data(), &admin, &defaults)) return false;
        PRINTER_INFO_2W info{};
        info.pDevMode = reinterpret_cast<DEVMODEW*>(bytes.data());
        const BOOL stored = SetPrinterW(admin, 2, reinterpret_cast<LPBYTE>(&info), 0);
        ClosePrinter(admin);
        return stored != FALSE;
    }

private:
    TestMachine machine_;
    std::u16string printerName_;
    HANDLE printer_ = nullptr;
    ModelRecord model_{};
    std::vector<SettingItem> rows_;
    SettingItemTable table_{};
    std::unique_ptr<ContextWorkArea> workArea_ = std::make_unique<ContextWorkArea>();
    PrinterContext context_{};
};

}  // namespace tavl::test
