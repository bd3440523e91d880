// The fixture of the status-item tests that reach, through the TAVLDrv exports, the items the sample
// model leaves out of its support set: a handle offering them, record helpers, the printer's
// settings INI and caller device modes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "common/system/registry_values.h"
#include "exclude/api_levels.h"
#include "exclude/api_session.h"
#include "exclude/status/record_layouts.h"
#include "tavldrv_fixture.h"
#include "status_record_helpers.h"

namespace tavl::test {

using exc::AuthenticationModeRecord;
using exc::AuthenticationUserRecord;
using exc::CopyGuardRecord;
using exc::PrintMethodRecord;
using exc::ResolutionRecord;
using exc::SettingsFileRecord;

using Record = std::array<uint32_t, 8>;
using Report = std::array<uint8_t, 64>;

constexpr int kErrorSettingsFile = 1001;
constexpr int kErrorTerminalServer = 1002;

inline bool HasReportBit(const Report& report, uint32_t id) { return report[(id - 1) >> 3] & (0x80 >> ((id - 1) & 7)); }

// The merge and overlay actions as Boolean items of the model.
constexpr char kActionItems[] =
    "\r\n*OpenUI *TPD_MergeAction: Boolean\r\n*DefaultTPD_MergeAction: False\r\n*CloseUI: *TPD_MergeAction\r\n"
    "*OpenUI *TPD_OverlayAction: Boolean\r\n*DefaultTPD_OverlayAction: False\r\n*CloseUI: *TPD_OverlayAction\r\n";

class StatusReach : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetModelApiVersion(u"12");
    }
    void TearDown() override {
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
        TavlDrvApi::TearDown();
    }

    // A level-12 handle that offers the status ids the sample model leaves out. The model's support
    // set is fixed in the application library, so the handle's bitmap is given the bits a model
    // offering them would give it; every gate after the front (capabilities,
    // value tests) stays the model's.
    TAVLDrvHandle* Enable(std::initializer_list<uint32_t> statusIds) {
        TAVLDrvHandle* handle = EnableAt(12);
        if (!handle) return nullptr;
        auto* session = reinterpret_cast<exc::ApiSession*>(handle);
        for (const uint32_t id : statusIds) exc::SetIdBit(session->support.statusBits, exc::kIdBitmapBytes, id);
        return handle;
    }
    std::vector<uint8_t> CurrentDevMode(TAVLDrvHandle* handle) {
        std::vector<uint8_t> bytes(GetFullDevModeSize());
        EXPECT_EQ(drv_.GetDevmode(handle, 4, bytes.data()), static_cast<int>(bytes.size()));
        return bytes;
    }
    template <typename Layout>
    int Set(TAVLDrvHandle* handle, uint32_t id, Layout& record, Report* report = nullptr) {
        return drv_.SetStatus(handle, id, &record, report ? report->data() : nullptr, 0);
    }
    template <typename Layout>
    int Get(TAVLDrvHandle* handle, uint32_t id, Layout& record, uint32_t version = 0) {
        return drv_.GetStatus(handle, id, &record, version);
    }
    uint32_t GetValue(TAVLDrvHandle* handle, uint32_t id) {
        Record record{};
        EXPECT_EQ(Get(handle, id, record), 32) << "get of " << id;
        return record[1];
    }
    int LastError(TAVLDrvHandle* handle) { return drv_.GetLastError(handle); }

    // A set the handle refuses with error: -1, the device mode as before and the report zeroed.
    template <typename Layout>
    void ExpectRefused(TAVLDrvHandle* handle, uint32_t id, Layout record, int error) {
        const std::vector<uint8_t> before = CurrentDevMode(handle);
        Report report;
        report.fill(0xFF);
        EXPECT_EQ(Set(handle, id, record, &report), -1);
        EXPECT_EQ(LastError(handle), error);
        EXPECT_EQ(CurrentDevMode(handle), before);
        EXPECT_EQ(report, Report{});
    }

    // Records the job-binding add-on as installed on the machine (the sample machine has it), or as
    // not installed.
    static void InstallJobBindingAddOn(DWORD installed = 1) {
        ASSERT_TRUE(WriteMachineRegistryValue(u"Software\\ZORVI\\FeatureBlend\\JobStacker", u"INSTALL_COUNT", &installed,
                                              sizeof installed, REG_DWORD));
    }
    // A context of the printer opened in the test, for the settings INI and caller device modes.
    PrinterContext* Context() {
        if (!context_) {
            EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
            context_ = OpenPrinterContext(printer_, printer_, nullptr, 0x200000);
            EXPECT_NE(context_, nullptr);
        }
        return context_;
    }
    // A value of the printer's section of the settings INI ("" when absent).
    std::u16string PrinterIniValue(const char16_t* key) {
        PrinterContext* context = Context();
        WCHAR value[64] = {};
        if (context) GetPrivateProfileStringW(GetPrinterSection(context), key, u"", value, 64, GetSettingsIniPath(context));
        return value;
    }
    // Merges a caller device mode with these settings changed into the handle's (request flag 8).
    void MergeCallerSettings(TAVLDrvHandle* handle, std::initializer_list<std::pair<uint16_t, LONG_PTR>> values) {
        PrinterContext* context = Context();
        ASSERT_NE(context, nullptr);
        for (const auto& [setting, value] : values) SetItemValue(context, setting, value);
        std::vector<uint8_t> merged(GetFullDevModeSize());
        ASSERT_EQ(drv_.GetDevmodeEx(handle, 8, merged.data(), GetContextDevMode(context)->bytes, nullptr),
                  static_cast<int>(merged.size()));
    }
    // The printer's whole settings as a save of them writes them (under the driver's name, with the
    // printer's language), with these copies and user id; empty when the file lacks those lines.
    std::string PrinterSettingsFile(int copies, const std::string& userId = "") {
        PrinterContext* context = Context();
        if (!context || !SaveSettingsFile(printer_, u"C:\\whole.tst", 0, context)) return {};
        std::string file = machine_.ReadHostFile(u"C:\\whole.tst");
        const size_t copiesLine = file.find("dmCopies=1\r\n");
        const size_t userLine = file.find("tdmUserID=\r\n");
        if (copiesLine == std::string::npos || userLine == std::string::npos || userLine < copiesLine) return {};
        file.replace(userLine, 11, "tdmUserID=" + userId + "\r\n");
        file.replace(copiesLine, 12, "dmCopies=" + std::to_string(copies) + "\r\n");
        return file;
    }

private:
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

}  // namespace tavl::test
