// The document and device sheets closed by the user: OK commits the settings changed in the sheet's
// context (the output device mode and the stores of the settings), Cancel commits nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_paths.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/dialogs/compstui.h"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "support/test_machine.h"
#include "ui2k/apply/applied_setting_ids.h"
#include "ui2k/sheets/property_sheets.h"

namespace tavl {
namespace {

using test::kDeviceSetting;
using test::kDocumentSetting;
using test::kDocumentText;

// The context of the sheet being shown, taken from the interface's UserData after INIT.
PrinterContext*& SheetContext() {
    static PrinterContext* context = nullptr;
    return context;
}
template <LONG (*Sheet)(PROPSHEETUI_INFO*, LPARAM)>
LONG CapturingSheet(PROPSHEETUI_INFO* info, LPARAM lParam) {
    const LONG answer = Sheet(info, lParam);
    if (info && info->Reason == PROPSHEETUI_REASON_INIT) SheetContext() = reinterpret_cast<PrinterContext*>(info->UserData);
    return answer;
}

class SheetClose : public ::testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        // An administrator's handle: the device sheet may write printer data.
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, &administer));
        // Initialised by its driver, as the spooler does once it added the printer.
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
        output_.assign(GetDevModeBufferSize(), 0);
        document_ = {sizeof(DOCUMENTPROPERTYHEADER), 0, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName),
                     nullptr, reinterpret_cast<DEVMODEW*>(output_.data()), 0, DM_OUT_BUFFER | DM_USER_DEFAULT};
        device_ = {sizeof(DEVICEPROPERTYHEADER), 0, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName)};
        SheetContext() = nullptr;
        machine::ClearDialogActions();
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }

    // Runs a sheet in which the settings are changed and the user presses the button; the sheet's
    // Result. The stores of the settings are located from the sheet's own context first.
    DWORD Run(bool document, const std::function<void(PrinterContext*)>& change, int button) {
        machine::ScriptDialogActions({[&](HWND sheet) {
            ASSERT_NE(SheetContext(), nullptr);
            for (uint16_t id : {kDocumentText, kDeviceSetting}) Locate(SheetContext(), id);
            change(SheetContext());
            SendMessageW(GetDlgItem(sheet, button), BM_CLICK, 0, 0);
        }});
        DWORD result = 99;
        if (document) {
            ui::CallCommonPropertySheetUI(nullptr, CapturingSheet<ui::RunDocumentPropertySheets>,
                                          reinterpret_cast<LPARAM>(&document_), &result);
        } else {
            ui::CallCommonPropertySheetUI(nullptr, CapturingSheet<ui::RunDevicePropertySheets>,
                                          reinterpret_cast<LPARAM>(&device_), &result);
        }
        // Saving may move a setting to the store of its field name; the closed sheet's context,
        // parked for the next open, tells where it went.
        if (button == IDOK && IsContextParked(SheetContext())) {
            for (uint16_t id : {kDocumentText, kDeviceSetting}) Locate(SheetContext(), id);
        }
        return result;
    }

    // Where the store keeps a setting: its name, and the settings INI and section (no INI: printer
    // data).
    struct Place {
        std::u16string name;
        std::u16string iniPath;
        std::u16string section;
    };
    void Locate(PrinterContext* context, uint16_t id) {
        const SettingItem* item = FindSettingItem(context, id);
        ASSERT_NE(item, nullptr);
        const bool printerData = item->storageKind == kStoragePrinterData;
        places_[id] = {item->valueName, printerData ? u"" : GetSettingsIniPath(context),
                       item->iniSection ? item->iniSection : setup::kSamplePrinterName};
        if (!before_.count(id)) before_[id] = Stored(id);
    }
    // The stored form of a setting: its INI text, or its printer data's bytes in hexadecimal.
    std::u16string Stored(uint16_t id) {
        const Place& place = places_.at(id);
        if (!place.iniPath.empty()) {
            WCHAR text[600] = {};
            GetPrivateProfileStringW(place.section.c_str(), place.name.c_str(), u"<none>", text, 600,
                                     place.iniPath.c_str());
            return text;
        }
        BYTE data[64] = {};
        DWORD type = 0;
        DWORD size = 0;
        if (GetPrinterDataW(printer_, const_cast<LPWSTR>(place.name.c_str()), &type, data, sizeof data, &size) !=
            ERROR_SUCCESS) {
            return u"<none>";
        }
        std::u16string hex;
        for (DWORD i = 0; i < size; ++i) {
            hex += u"0123456789ABCDEF"[data[i] >> 4];
            hex += u"0123456789ABCDEF"[data[i] & 15];
        }
        return hex;
    }
    // The setting as a newly opened context loads it from the stores.
    LONG_PTR FreshValue(uint16_t id) {
        FlushContextCache(1);
        PrinterContext* fresh = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        EXPECT_NE(fresh, nullptr);
        if (!fresh) return -1;
        const LONG_PTR value = GetItemValue(fresh, id);
        ClosePrinterContext(fresh);
        FlushContextCache(1);
        return value;
    }
    // The setting as the output device mode holds it (the context's layout).
    LONG_PTR OutputValue(uint16_t id) {
        PrinterContext* fresh = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        EXPECT_NE(fresh, nullptr);
        if (!fresh) return -1;
        std::vector<BYTE> saved(fresh->devMode->bytes, fresh->devMode->bytes + GetDevModeBufferSize());
        std::copy(output_.begin(), output_.end(), fresh->devMode->bytes);
        const LONG_PTR value = GetItemValue(fresh, id);
        std::copy(saved.begin(), saved.end(), fresh->devMode->bytes);
        ClosePrinterContext(fresh);
        FlushContextCache(1);
        return value;
    }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    std::vector<BYTE> output_;
    DOCUMENTPROPERTYHEADER document_{};
    DEVICEPROPERTYHEADER device_{};
    std::map<uint16_t, Place> places_;
    std::map<uint16_t, std::u16string> before_;
};

TEST_F(SheetClose, DocumentOkWritesTheOutputAndSavesTheSettings) {
    LONG_PTR changed = 0;
    auto change = [&](PrinterContext* context) {
        changed = GetItemValue(context, kDocumentSetting) == 3 ? 4 : 3;
        SetItemValue(context, kDocumentSetting, changed);
        SetItemText(context, FindSettingItem(context, kDocumentText), u"C:\\Overlays");
    };
    EXPECT_EQ(Run(true, change, IDOK), static_cast<DWORD>(CPSUI_OK));
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(output_.data())->dmSize, sizeof(DEVMODEW)) << "output written";
    EXPECT_EQ(OutputValue(kDocumentSetting), changed);
    EXPECT_EQ(Stored(kDocumentText), u"C:\\Overlays");
}

TEST_F(SheetClose, DeviceOkSavesThePrinterSettings) {
    auto change = [&](PrinterContext* context) { SetItemValue(context, kDeviceSetting, 70000); };
    EXPECT_EQ(Run(false, change, IDOK), static_cast<DWORD>(CPSUI_OK));
    EXPECT_EQ(places_.at(kDeviceSetting).iniPath, u"") << "kept in printer data";
    EXPECT_EQ(Stored(kDeviceSetting), u"70110100") << "70000 in 4 bytes";
    EXPECT_EQ(FreshValue(kDeviceSetting), 70000) << "a context opened afterwards reads it";
}

TEST_F(SheetClose, CancelSavesAndWritesNothing) {
    auto change = [&](PrinterContext* context) {
        SetItemValue(context, kDeviceSetting, 70000);
        SetItemText(context, FindSettingItem(context, kDocumentText), u"C:\\Changed");
    };
    for (bool document : {true, false}) {
        SCOPED_TRACE(document ? "document sheet" : "device sheet");
        EXPECT_EQ(Run(document, change, IDCANCEL), 0u);
        for (uint16_t id : {kDocumentText, kDeviceSetting}) EXPECT_EQ(Stored(id), before_.at(id)) << id;
        EXPECT_EQ(std::count(output_.begin(), output_.end(), 0), static_cast<ptrdiff_t>(output_.size()));
    }
}

}  // namespace
}  // namespace tavl
