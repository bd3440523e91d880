// The sample printer installed in a fresh machine, as the spooler sees it: its name, an open
// handle, and the interface DLL's entry points loaded from the driver folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/base/kernel32.h"
#include "platform/dialogs/compstui.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/window_control.h"
#include "support/test_machine.h"

namespace tavl::test {

class SamplePrinter : public testing::Test {
public:
    static LPWSTR Name() { return const_cast<LPWSTR>(setup::kSamplePrinterName); }

protected:
    void SetUp() override {
        std::string report;
        // The machine speaks its language before the package is installed, as a Windows does.
        if (MachineLanguage() != setup::MachineLanguage::English) {
            ASSERT_TRUE(setup::SetMachineLanguage(MachineLanguage()));
        }
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(Name(), &printer_, nullptr));
        // Initialised by its driver, as the spooler does once it added the printer.
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
    // The language of the machine the printer is installed on, and so the printer's: a test of a
    // Japanese printer answers Japanese.
    virtual setup::MachineLanguage MachineLanguage() const { return setup::MachineLanguage::English; }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
        if (printer_) ClosePrinter(printer_);
    }
    // An entry point of the printer's interface DLL, loaded once for the test.
    template <typename Entry>
    Entry UiEntry(const char* name) {
        if (!module_) {
            DWORD needed = 0;
            GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
            std::string buffer(needed, '\0');
            if (!GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed))
                return nullptr;
            module_ = LoadLibraryW(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pConfigFile);
        }
        return module_ ? reinterpret_cast<Entry>(GetProcAddress(module_, name)) : nullptr;
    }

    // Opens Printing Preferences as an application does, lets the user act on the sheet, and cancels.
    void OnDocumentSheet(const std::function<void(HWND sheet)>& user) {
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        bool shown = false;
        machine::ScriptDialogActions({[&](HWND sheet) {
            shown = true;
            user(sheet);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        }});
        DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                            DM_IN_PROMPT | DM_OUT_BUFFER);
        machine::ClearDialogActions();
        EXPECT_TRUE(shown);
    }
    // A handle to the printer with an administrator's rights, as the printers folder opens it, so
    // that printer data is written; nullptr when refused. The caller closes it.
    HANDLE OpenAdministered() {
        HANDLE administered = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        return OpenPrinterW(Name(), &administered, &administer) ? administered : nullptr;
    }
    // Shows the device sheet (the printer's Properties) on the handle through the common property
    // sheet, with the user's actions scripted; the common property sheet's answer, the sheet's
    // result in *result.
    LONG RunDeviceSheetOn(HANDLE administered, std::vector<machine::DialogAction> actions, DWORD* result = nullptr) {
        const auto deviceSheets = UiEntry<PFNPROPSHEETUI>("DrvDevicePropertySheets");
        EXPECT_NE(deviceSheets, nullptr);
        if (!deviceSheets) return ERR_CPSUI_GETLASTERROR;
        DEVICEPROPERTYHEADER header{sizeof(DEVICEPROPERTYHEADER), 0, administered, Name()};
        machine::ScriptDialogActions(std::move(actions));
        DWORD ignored = 0;
        return CommonPropertySheetUIW(nullptr, deviceSheets, reinterpret_cast<LPARAM>(&header),
                                      result ? result : &ignored);
    }
    // The same on a handle of its own, opened as the printers folder opens it and closed after.
    LONG RunDeviceSheet(std::vector<machine::DialogAction> actions, DWORD* result = nullptr) {
        HANDLE administered = OpenAdministered();
        EXPECT_NE(administered, nullptr);
        if (!administered) return ERR_CPSUI_GETLASTERROR;
        const LONG answer = RunDeviceSheetOn(administered, std::move(actions), result);
        ClosePrinter(administered);
        return answer;
    }

    // The printer's installed model description; empty when the spooler does not name it.
    std::u16string ModelDescriptionPath() {
        DWORD needed = 0;
        GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
        std::string buffer(needed, '\0');
        if (!GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) {
            return {};
        }
        return reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile;
    }
    // Whether the installed model description names the keyword.
    bool ModelNames(const std::string& keyword) {
        return machine_.ReadHostFile(ModelDescriptionPath()).find(keyword) != std::string::npos;
    }
    // Appends the lines to the installed model description, as a model that declares them holds
    // them, and drops its compiled cache file; false when a step fails.
    bool AddToTheModel(const std::string& lines) {
        const std::u16string description = ModelDescriptionPath();
        const std::string text = description.empty() ? std::string() : machine_.ReadHostFile(description);
        if (text.empty() || !machine_.WriteHostFile(description, text + lines)) return false;
        const std::u16string cache = description.substr(0, description.rfind(u'.')) + u".TIB";
        DeleteFileW(cache.c_str());
        return true;
    }

    TestMachine machine_;
    HANDLE printer_ = nullptr;
    HMODULE module_ = nullptr;
};

}  // namespace tavl::test
