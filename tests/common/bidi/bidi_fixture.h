// The sample printer's full context with a simulated device behind it: the device description the
// device-query libraries answer from, the queue's bidirectional support, the driver's model name,
// and a feature module that asks for tray details and records the notifications it receives.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/bidi/device_config_cache.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/fixtures/sample_context_fixture.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"
#include "support/printer_info.h"

namespace tavl::test {

// What the recording module answers and what it saw.
struct ModuleScript {
    bool askDetails = true;        // answer to notification 21
    uint32_t chapterSet1Attribute = 0;  // trays with this attribute bit join chapter set 1
    uint32_t stateAnswer = 0;      // answer to notification 17
    std::vector<uint32_t> codes;   // notifications received
};
inline ModuleScript* moduleScript = nullptr;

inline int RecordingNotification(PrinterContext*, uint32_t code, void* parameter, void*) {
    if (!moduleScript) return 0;
    moduleScript->codes.push_back(code);
    auto* words = static_cast<uint32_t*>(parameter);
    switch (code) {
    case 21: words[0] = moduleScript->askDetails ? 1 : 0; return 1;
    case 8:
        if (words[1] == 1 && (words[0] & moduleScript->chapterSet1Attribute)) words[2] = 1;
        return 1;
    case 17: words[1] = moduleScript->stateAnswer; return 1;
    default: return 0;
    }
}

inline constexpr FeatureModule kRecordingModule[] = {
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr,
     .OnNotification = RecordingNotification},
};
inline constexpr FeatureModuleRows kRecordingTable{kRecordingModule, 1};

inline constexpr char16_t kDeviceDescriptionPath[] = u"C:\\WINDOWS\\system32\\TavlDevices.ini";

class BidiContext : public SampleContext {
protected:
    void SetUp() override {
        SampleContext::SetUp();
        moduleScript = &script_;
        InstallFeatureModuleTable(&kRecordingTable);
        LoadFeatureModules(context_);
        EnableBidiOnQueue();
        // The driver's model name, as the model INI gives it.
        ASSERT_TRUE(WritePrivateProfileStringW(u"Models", GetDriverName(context_), u"TAVL Office 5000",
                                               GetModelIniPath(context_)));
        // What an installation leaves: the facts of the last query reset.
        const uint32_t zero = 0;
        ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY,
                                  reinterpret_cast<LPBYTE>(const_cast<uint32_t*>(&zero)), 4),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    void TearDown() override {
        InstallFeatureModuleTable(nullptr);
        moduleScript = nullptr;
        machine::UseRealClock();
        SampleContext::TearDown();
    }

    void EnableBidiOnQueue() {
        ASSERT_TRUE(test::ChangePrinterInfo(setup::kSamplePrinterName, [](PRINTER_INFO_2W& info) {
            info.Attributes |= PRINTER_ATTRIBUTE_ENABLE_BIDI;
        }));
    }

    // The sample printer's device as described by lines of key=value.
    void DescribeDevice(const std::string& lines) {
        ASSERT_TRUE(machine_.WriteHostFile(kDeviceDescriptionPath, "[TAVL Office 5000]\r\n" + lines));
    }

    LONG_PTR Get(uint16_t id) { return GetItemValue(context_, id); }
    void Set(uint16_t id, LONG_PTR value) { SetItemValue(context_, id, value); }
    std::string Text(uint16_t id) {
        WCHAR buffer[64] = {};
        GetItemText(context_, FindSettingItem(context_, id), buffer, 64);
        return Utf8FromWide(buffer);
    }
    uint32_t PrinterData(const char16_t* name) {
        uint32_t value = 0;
        DWORD type = 0;
        DWORD needed = 0;
        if (GetPrinterDataW(printer_, const_cast<LPWSTR>(name), &type, reinterpret_cast<LPBYTE>(&value), 4,
                            &needed) != ERROR_SUCCESS) {
            return 0xFFFFFFFF;
        }
        return value;
    }
    std::string DeviceBlock() {
        return std::string(reinterpret_cast<const char*>(GetContextDeviceBlock(context_)), GetDeviceBlockSize());
    }
    int CacheInt(const char16_t* key, int defaultValue) {
        MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context_);
        return static_cast<int>(GetPrivateProfileIntW(GetPrinterName(context_), key, defaultValue, path.get()));
    }

    ModuleScript script_;
};

// Moves the test clock on while a device wait runs, so the wait ends by the clock, not by sleeping
// through it.
class ClockMover {
public:
    ClockMover() : thread_([this] {
        while (!stop_) {
            machine::AdvanceClock(1000);
            std::this_thread::yield();
        }
    }) {}
    ~ClockMover() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tavl::test
