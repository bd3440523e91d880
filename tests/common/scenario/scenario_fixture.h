// A machine with the sample printer and a context on it, alive for part of a test, so that a test
// can move a scenario package from one machine to a second one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/settings_folders.h"
#include "common/system/system_tests.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl::test {

class SampleMachine {
public:
    SampleMachine() {
        ForgetCachedSystemAnswers();
        std::string report;
        installed_ = setup::InstallSamplePrinter(report) &&
                     OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr) &&
                     CreateSettingsRootDirectory(printer_);
        if (!installed_) ADD_FAILURE() << report;
    }
    ~SampleMachine() {
        CloseContext();
        if (printer_) ClosePrinter(printer_);
        ForgetCachedSystemAnswers();
    }
    SampleMachine(const SampleMachine&) = delete;
    SampleMachine& operator=(const SampleMachine&) = delete;

    bool Installed() const { return installed_; }
    PrinterContext* Context() {
        if (!context_) context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        return context_;
    }
    void CloseContext() {
        if (context_) ClosePrinterContext(context_);
        context_ = nullptr;
        FlushContextCache(1);
    }
    HANDLE Printer() const { return printer_; }
    TestMachine& Machine() { return machine_; }

private:
    TestMachine machine_;
    bool installed_ = false;
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

// The settings file the user chose to export to or read back.
inline constexpr char16_t kChosen[] = u"C:\\work\\office.tst";

}  // namespace tavl::test
