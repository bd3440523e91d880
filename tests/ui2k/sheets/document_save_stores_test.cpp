// What the document sheet's OK stores for the printer, and what an application's device mode keeps
// of its own against those stores, through the calls an application makes: DocumentPropertiesW with
// the sheet and the OK pressed, and a document printed through a printer device context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_control.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

constexpr int kPrintMethodEscape = 120;
constexpr int kApplicationApiEscape = 126;

class DocumentSaveStores : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        machine::ClearDialogActions();
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        SamplePrinter::TearDown();
    }

    // The application's document sheet: opened on its device mode (or the printer's), closed with OK;
    // the device mode the application gets back.
    std::vector<BYTE> SheetOk(const std::vector<BYTE>* input = nullptr) {
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        machine::ScriptDialogActions({[](HWND sheet) { SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0); }});
        const DWORD mode = DM_IN_PROMPT | DM_OUT_BUFFER | (input ? DM_IN_BUFFER : 0);
        auto* in = input ? reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(input->data())) : nullptr;
        EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), in, mode),
                  IDOK);
        return output;
    }

    // A context opened afresh, as another process opens one.
    PrinterContext* OpenFresh() {
        FlushContextCache(1);
        return OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    }

    // The printer's device mode with one setting changed, as an application keeps it in a document.
    std::vector<BYTE> DevModeWith(uint16_t setting, LONG_PTR value) {
        std::vector<BYTE> bytes;
        if (PrinterContext* context = OpenFresh()) {
            SetItemValue(context, setting, value);
            bytes.assign(context->devMode->bytes, context->devMode->bytes + GetFullDevModeSize());
            ClosePrinterContext(context);
        }
        FlushContextCache(1);
        return bytes;
    }

    // The setting as a device mode carries it.
    LONG_PTR ValueIn(const std::vector<BYTE>& devMode, uint16_t setting) {
        PrinterContext* context = OpenFresh();
        if (!context) return -1;
        MergeInputDevMode(context, reinterpret_cast<const DriverDevMode*>(devMode.data()), kMergeInBuffer);
        const LONG_PTR value = GetItemValue(context, setting);
        ClosePrinterContext(context);
        FlushContextCache(1);
        return value;
    }

    // The keys of the printer's section of the settings INI, and that file's path.
    std::vector<std::u16string> PrinterSectionKeys(std::u16string* iniPath = nullptr) {
        PrinterContext* context = OpenFresh();
        if (!context) return {};
        const std::u16string ini = GetSettingsIniPath(context);
        const std::u16string section = GetPrinterName(context);
        ClosePrinterContext(context);
        FlushContextCache(1);
        if (iniPath) *iniPath = ini;
        std::vector<WCHAR> names(1 << 20);
        const DWORD length = GetPrivateProfileStringW(section.c_str(), nullptr, u"", names.data(),
                                                      static_cast<DWORD>(names.size()), ini.c_str());
        std::vector<std::u16string> keys;
        for (DWORD at = 0; at < length && names[at];) {
            keys.emplace_back(names.data() + at);
            at += static_cast<DWORD>(keys.back().size()) + 1;
        }
        return keys;
    }

    // The field names of every setting of the printer's model.
    std::vector<std::u16string> FieldNames() {
        std::vector<std::u16string> names;
        PrinterContext* context = OpenFresh();
        if (!context) return names;
        const SettingItemTable& table = *context->settingItems;
        for (int16_t row = 0; row < table.count; ++row) {
            if (const WCHAR* name = table.rows[row].fieldName; name && name[0]) names.emplace_back(name);
        }
        ClosePrinterContext(context);
        FlushContextCache(1);
        return names;
    }

    // A one-page document printed through a printer device context on the device mode; the
    // renderer's answers to the two escapes the document start asks.
    static std::pair<uint16_t, uint16_t> PrintAndAsk(const std::vector<BYTE>& devMode) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, reinterpret_cast<const DEVMODEW*>(devMode.data()));
        EXPECT_NE(dc, nullptr) << GetLastError();
        if (!dc) return {0xFFFF, 0xFFFF};
        DOCINFOW info{sizeof(DOCINFOW), u"Stores", nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(dc, &info), 0);
        uint16_t method = 0xFFFF;
        uint16_t applicationApi = 0xFFFF;
        ExtEscape(dc, kPrintMethodEscape, 0, nullptr, sizeof method, reinterpret_cast<LPSTR>(&method));
        ExtEscape(dc, kApplicationApiEscape, 0, nullptr, sizeof applicationApi, reinterpret_cast<LPSTR>(&applicationApi));
        EXPECT_GT(StartPage(dc), 0);
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
        return {method, applicationApi};
    }
};

// The sheet's OK saves the document settings: the settings kept under keys of their own reach the
// printer's section, and no setting is written there under its field name.
TEST_F(DocumentSaveStores, TheSheetsOkWritesNoSettingUnderItsFieldName) {
    const std::vector<BYTE> output = SheetOk();
    std::u16string ini;
    const std::vector<std::u16string> keys = PrinterSectionKeys(&ini);
    ASSERT_FALSE(ini.empty());

    // The print method is saved under its own key, with the value the application got back.
    WCHAR stored[16] = {};
    GetPrivateProfileStringW(setup::kSamplePrinterName, u"PrnMethod", u"<absent>", stored, 16, ini.c_str());
    EXPECT_EQ(std::u16string(stored), WideFromUtf8(std::to_string(ValueIn(output, kSettingPrnMethod))));

    const std::vector<std::u16string> fieldNames = FieldNames();
    ASSERT_GT(fieldNames.size(), 1000u);
    std::vector<std::u16string> written;
    for (const std::u16string& key : keys) {
        // The device's chapter tray, which the sheet takes from the device's reply once, is kept
        // under its field name.
        if (WideEqualsNoCase(key, u"wdmChapterTray")) continue;
        for (const std::u16string& name : fieldNames) {
            if (WideEqualsNoCase(key, name)) written.push_back(key);
        }
    }
    EXPECT_TRUE(written.empty()) << written.size() << " settings under their field names, the first "
                                 << Utf8FromWide(written.empty() ? u"" : written.front());
}

// The printer keeps the print method and application-API flag of the last sheet, but an application's
// device mode that asks for others keeps them: in the sheet opened on it, and in the document printed
// with it.
TEST_F(DocumentSaveStores, AnApplicationsDeviceModeKeepsItsPrintMethodAndApiFlagOverThePrintersStore) {
    // The user's last sheet stored the plain method and no API use for the printer.
    const std::vector<BYTE> plain = SheetOk(nullptr);
    ASSERT_EQ(ValueIn(plain, kSettingPrnMethod), 0);
    ASSERT_EQ(ValueIn(plain, kSettingApiUseFlag), 0);

    struct Case {
        uint16_t setting;
        LONG_PTR value;
    };
    for (const Case& c : {Case{kSettingPrnMethod, 5}, Case{kSettingPrnMethod, 7}, Case{kSettingApiUseFlag, 1}}) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " = " << c.value);
        const std::vector<BYTE> document = DevModeWith(c.setting, c.value);
        ASSERT_EQ(ValueIn(document, c.setting), c.value);

        const auto [method, applicationApi] = PrintAndAsk(document);
        EXPECT_EQ(c.setting == kSettingPrnMethod ? method : applicationApi, c.value);

        const std::vector<BYTE> fromSheet = SheetOk(&document);
        EXPECT_EQ(ValueIn(fromSheet, c.setting), c.value);
        // The sheet's OK stored the document's choice for the printer; the next document asks again.
        const std::vector<BYTE> next = DevModeWith(c.setting, 0);
        const auto [nextMethod, nextApi] = PrintAndAsk(next);
        EXPECT_EQ(c.setting == kSettingPrnMethod ? nextMethod : nextApi, 0);
        SheetOk(&next);
    }
}

// What the user sees: the print method kept by one document's sheet prints with that document,
// although another document's sheet closed later stored another method for the printer (the start
// of a document compares the two and merges the stored settings again).
TEST_F(DocumentSaveStores, APrintMethodKeptByADocumentsSheetPrintsAfterAnotherDocumentsSheet) {
    for (const LONG_PTR chosen : {5, 7}) {
        SCOPED_TRACE(testing::Message() << "print method " << chosen);
        const std::vector<BYTE> asked = DevModeWith(kSettingPrnMethod, chosen);
        const std::vector<BYTE> report = SheetOk(&asked);
        ASSERT_EQ(ValueIn(report, kSettingPrnMethod), chosen);
        const std::vector<BYTE> plain = DevModeWith(kSettingPrnMethod, 0);
        ASSERT_EQ(ValueIn(SheetOk(&plain), kSettingPrnMethod), 0);
        EXPECT_EQ(PrintAndAsk(report).first, chosen) << "the document printed with the other sheet's method";
    }
}

}  // namespace
}  // namespace tavl::test
