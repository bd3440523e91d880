// The sample printer, as the machine setup leaves it, asks its device: what the device description
// says is installed and loaded reaches the device sheet's Options page, the spooler's capabilities
// and the application API's, with no switch set by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/window_control.h"
#include "tavl/tavldrv.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

constexpr char16_t kDeviceDescription[] = u"C:\\WINDOWS\\system32\\TavlDevices.ini";
constexpr int kTray2PaperCombo = 2131;
constexpr WORD kTray2Bin = 3;  // DMBIN_MIDDLE, the paper source of Tray 2
constexpr WORD kMediaReady = 29;  // DC_MEDIAREADY: the names of the papers loaded in the trays

struct Device {
    const char* name;
    const char* description;  // null: the one the machine setup wrote
    bool tray2;
    bool duplexUnit;
};

const Device kDevices[] = {
    {"the whole device", nullptr, true, true},
    {"without Tray 2",
     "Model=TAVL Office 5000\r\nTrays=3,1\r\nTrayPapers=2,6\r\nTrayMedia=1,1\r\nTrayAttributes=4,8\r\nOptions=1\r\n", false,
     true},
    {"without the duplex unit",
     "Model=TAVL Office 5000\r\nTrays=3,4,1\r\nTrayPapers=2,1,6\r\nTrayMedia=1,3,1\r\nTrayAttributes=4,0,8\r\n"
     "Options=105\r\n",
     true, false},
};

class SampleDevice : public test::SamplePrinter, public testing::WithParamInterface<Device> {
protected:
    void TearDown() override {
        if (api_) FreeLibrary(api_);
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        test::SamplePrinter::TearDown();
    }
    // An entry of the application library, loaded from the printer's driver folder as an application
    // loads it.
    template <typename Entry>
    Entry ApiEntry(const char* name) {
        if (!api_) {
            DWORD needed = 0;
            GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
            std::string buffer(needed, '\0');
            if (!GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) {
                return nullptr;
            }
            const std::u16string config(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pConfigFile);
            api_ = LoadLibraryW((config.substr(0, config.find_last_of(u'\\') + 1) + u"tavlexc.DLL").c_str());
        }
        return api_ ? reinterpret_cast<Entry>(GetProcAddress(api_, name)) : nullptr;
    }
    std::vector<WORD> Bins() {
        const int count = DeviceCapabilitiesW(Name(), nullptr, DC_BINS, nullptr, nullptr);
        std::vector<WORD> bins(count > 0 ? static_cast<size_t>(count) : 0);
        if (count > 0) DeviceCapabilitiesW(Name(), nullptr, DC_BINS, reinterpret_cast<LPWSTR>(bins.data()), nullptr);
        return bins;
    }
    std::vector<std::string> MediaReady() {
        const int count = DeviceCapabilitiesW(Name(), nullptr, kMediaReady, nullptr, nullptr);
        std::vector<WCHAR> names(count > 0 ? static_cast<size_t>(count) * 64 : 0);
        if (count > 0) DeviceCapabilitiesW(Name(), nullptr, kMediaReady, names.data(), nullptr);
        std::vector<std::string> found;
        for (int i = 0; i < count; ++i) found.push_back(Utf8FromWide(std::u16string(names.data() + i * 64)));
        return found;
    }

    HMODULE api_ = nullptr;
};

TEST_P(SampleDevice, WhatTheDeviceSaysReachesThePageAndTheCapabilities) {
    const Device& device = GetParam();
    if (device.description) {
        ASSERT_TRUE(machine_.WriteHostFile(kDeviceDescription, std::string("[TAVL Office 5000]\r\n") + device.description));
    }

    // The user opens the printer's Properties: the device is asked, and the Options page shows it.
    bool tray2Shown = !device.tray2;
    EXPECT_EQ(RunDeviceSheet({[&](HWND sheet) {
                  HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                  HWND tray2 = GetDlgItem(page, kTray2PaperCombo);
                  tray2Shown = tray2 && IsWindowVisible(tray2);
                  SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
              }}),
              CPSUI_OK);
    EXPECT_EQ(tray2Shown, device.tray2) << "Tray 2's paper on the Options page";

    // An application asks the spooler.
    const std::vector<WORD> bins = Bins();
    ASSERT_FALSE(bins.empty());
    EXPECT_EQ(std::count(bins.begin(), bins.end(), kTray2Bin), device.tray2 ? 1 : 0);
    EXPECT_EQ(DeviceCapabilitiesW(Name(), nullptr, DC_DUPLEX, nullptr, nullptr), device.duplexUnit ? 1 : 0);
    // The papers the device reports loaded: A4 in Tray 1, A3 in Tray 2.
    const std::vector<std::string> ready = MediaReady();
    EXPECT_NE(std::find(ready.begin(), ready.end(), "A4"), ready.end());
    EXPECT_EQ(std::find(ready.begin(), ready.end(), "A3") != ready.end(), device.tray2);

    // An application asks the driver's API.
    const auto enable = ApiEntry<TAVLDrvHandle* (*)(const char*)>("TAVLDrvEnable");
    const auto init = ApiEntry<int (*)(TAVLDrvHandle*, const TAVLDrvVersion*)>("TAVLDrvInit");
    const auto caps = ApiEntry<intptr_t (*)(TAVLDrvHandle*, uint32_t, void*)>("TAVLDrvGetCaps");
    const auto disable = ApiEntry<int (*)(TAVLDrvHandle*)>("TAVLDrvDisable");
    ASSERT_TRUE(enable && init && caps && disable);
    TAVLDrvHandle* handle = enable("TAVL Office 5000");
    ASSERT_NE(handle, nullptr);
    const TAVLDrvVersion version{0, 12};
    EXPECT_EQ(init(handle, &version), 1);
    EXPECT_EQ(caps(handle, TAVLDRV_CAPS_DUPLEX_UNIT, nullptr), device.duplexUnit ? 1 : 0);
    const intptr_t count = caps(handle, TAVLDRV_CAPS_PAPER_SOURCES, nullptr);
    ASSERT_GT(count, 0);
    std::vector<int32_t> sources(static_cast<size_t>(count));
    ASSERT_EQ(caps(handle, TAVLDRV_CAPS_PAPER_SOURCES, sources.data()), count);
    EXPECT_EQ(std::count(sources.begin(), sources.end(), kTray2Bin), device.tray2 ? 1 : 0);
    disable(handle);
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleDevice, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace tavl
