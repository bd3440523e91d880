// The sample printer with a full context, and the install INI "TAVL.ini" as an administrator
// writes it before the printer's first use.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/context/printer_context.h"
#include "common/install/install_ini_keys.h"
#include "common/system/printer_identity.h"
#include "common/fixtures/sample_context_fixture.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::test {

class InstallIniTest : public SampleContext {
protected:
    void SetUp() override {
        SampleContext::SetUp();
        WCHAR path[kPathChars] = {};
        BuildMachineInstallIniPath(path, kPathChars);
        iniPath_ = path;
        section_ = GetPrinterName(context_);
    }
    // Writes the install INI: the printer's section with the given lines ("key=value").
    void WriteInstallIni(const std::string& lines) const {
        ASSERT_TRUE(machine_.WriteHostFile(iniPath_, "[" + Utf8FromWide(section_) + "]\r\n" + lines));
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, iniPath_.c_str());
    }
    std::string RawInstallIni() const { return machine_.ReadHostFile(iniPath_); }
    // A key of the printer's install section, or "<absent>".
    std::string InstallKey(const char16_t* key) const {
        WCHAR value[300] = {};
        GetPrivateProfileStringW(section_.c_str(), key, u"<absent>", value, 300, iniPath_.c_str());
        return Utf8FromWide(value);
    }

    std::u16string iniPath_;
    std::u16string section_;
};

// The printer's data value of the name as text, or "<absent>".
inline std::u16string PrinterDataText(HANDLE printer, const char16_t* name) {
    WCHAR value[kPathChars] = {};
    DWORD type = 0, size = 0;
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, reinterpret_cast<BYTE*>(value), sizeof value,
                        &size) != ERROR_SUCCESS) {
        return u"<absent>";
    }
    return value;
}

}  // namespace tavl::test
