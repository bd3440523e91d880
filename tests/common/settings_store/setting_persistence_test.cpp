// Settings saved to printer data and the settings INI and loaded back into a fresh context.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/settings_folders.h"
#include "common/settings/font_list_handles.h"
#include "common/model_image/font_lists.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/font_list_store.h"
#include "common/settings_store/setting_persistence.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_paths.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

class SettingPersistence : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        // The settings folder an install creates.
        ASSERT_TRUE(CreateSettingsRootDirectory(printer_));
    }
    void TearDown() override {
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }
    PrinterContext* Open() { return OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets); }
    // Closes a context for good, so that the next open builds and loads a new one.
    void Close(PrinterContext* context) {
        ClosePrinterContext(context);
        FlushContextCache(1);
    }
    std::vector<BYTE> PrinterData(const char16_t* name, DWORD* type = nullptr) {
        DWORD needed = 0;
        DWORD kind = 0;
        std::vector<BYTE> data(4096);
        if (GetPrinterDataW(printer_, const_cast<LPWSTR>(name), &kind, data.data(),
                            static_cast<DWORD>(data.size()), &needed) != ERROR_SUCCESS) {
            return {};
        }
        data.resize(needed);
        if (type) *type = kind;
        return data;
    }
    void SetPrinterData(const char16_t* name, const void* data, DWORD size) {
        ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(name), REG_BINARY,
                                  static_cast<BYTE*>(const_cast<void*>(data)), size),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    std::u16string IniValue(PrinterContext* context, const char16_t* section, const char16_t* key) {
        WCHAR value[600] = {};
        GetPrivateProfileStringW(section, key, u"", value, 600, GetSettingsIniPath(context));
        return value;
    }
    std::string IniFileText(PrinterContext* context) {
        HANDLE file = CreateFileW(GetSettingsIniPath(context), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        std::string text(1 << 20, '\0');
        DWORD read = 0;
        ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
        CloseHandle(file);
        text.resize(read);
        return text;
    }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
};

struct StoredValue {
    uint16_t id;
    LONG_PTR value;
};
// Every stored form: unsigned and signed widths, bits sharing one word, the REG_DWORD word.
constexpr StoredValue kStoredValues[] = {
    {209, 3},      // u8 in the INI
    {348, 0x12345678},  // u32 in the INI
    {399, -5},     // s8 in the INI
    {10014, 1},    // bit 0 of a printer-data word
    {10021, 1},    // bit 7 of the same word
    {10023, 0},    // bit 9 of the same word
    {10110, 70000},  // u32 as 4 binary bytes
    {10176, 9},    // u16 as 2 binary bytes
    {10275, 2},    // u32 as REG_DWORD
    {10276, -2},   // s16 as 2 binary bytes
};

TEST_F(SettingPersistence, EveryStoredFormComesBackInAFreshContext) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    for (const StoredValue& stored : kStoredValues) SetItemValue(context, stored.id, stored.value);
    SetItemText(context, FindSettingItem(context, 869), u"C:\\Overlays");
    SetItemText(context, FindSettingItem(context, 10273), u"U1234");
    SaveAllSettings(printer_, context, kAllCategories, kSaveForce);
    Close(context);

    context = Open();
    ASSERT_NE(context, nullptr);
    for (const StoredValue& stored : kStoredValues) {
        EXPECT_EQ(GetItemValue(context, stored.id), stored.value) << "setting " << stored.id;
    }
    WCHAR text[600];
    GetItemText(context, FindSettingItem(context, 869), text, 600);
    EXPECT_EQ(std::u16string(text), u"C:\\Overlays");
    GetItemText(context, FindSettingItem(context, 10273), text, 600);
    EXPECT_EQ(std::u16string(text), u"U1234");
    Close(context);
}

TEST_F(SettingPersistence, StoredFormsHaveTheirTypesAndWidths) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    for (const StoredValue& stored : kStoredValues) SetItemValue(context, stored.id, stored.value);
    SaveAllSettings(printer_, context, kAllCategories, kSaveForce);
    struct Case {
        const char16_t* name;
        DWORD type;
        size_t size;
    };
    for (const Case& c : {Case{u"Logging", REG_DWORD, 4}, Case{u"Duplex", REG_BINARY, 4},
                          Case{u"Tray2Paper", REG_BINARY, 2}, Case{u"CoverTray", REG_BINARY, 2},
                          Case{u"1StepNum", REG_BINARY, 4}, Case{u"DllUserCode", REG_BINARY, 9}}) {
        DWORD type = 0;
        EXPECT_EQ(PrinterData(c.name, &type).size(), c.size) << Utf8FromWide(c.name);
        EXPECT_EQ(type, c.type) << Utf8FromWide(c.name);
    }
    const std::u16string section = setup::kSamplePrinterName;
    EXPECT_EQ(IniValue(context, section.c_str(), u"PrnMethod"), u"3");
    EXPECT_EQ(IniValue(context, section.c_str(), u"FrontFunc"), u"305419896");
    EXPECT_EQ(IniValue(context, section.c_str(), u"GammaC"), u"-5");
    Close(context);
}

TEST_F(SettingPersistence, ADeviceSaveWritesOnlyWhatDiffersFromTheSnapshotUnlessForced) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"Tray1Paper"));
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"Tray2Paper"));
    SetItemValue(context, 10176, GetItemValue(context, 10176) + 1);
    SaveAllSettings(printer_, context, kSectionPrinterItems, 0);
    EXPECT_TRUE(PrinterData(u"Tray1Paper").empty());
    EXPECT_EQ(PrinterData(u"Tray2Paper").size(), 2u);
    SaveAllSettings(printer_, context, kSectionPrinterItems, kSaveForce);
    EXPECT_EQ(PrinterData(u"Tray1Paper").size(), 2u);
    Close(context);
}

TEST_F(SettingPersistence, SecretsAreNeverWrittenInTheClear) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    SetItemText(context, FindSettingItem(context, 207), u"SECRET1");
    SetItemText(context, FindSettingItem(context, 208), u"SECRET2");
    SetItemText(context, FindSettingItem(context, 610), u"SECRET3");
    SetItemText(context, FindSettingItem(context, 1028), u"SECRET4");  // authentication password
    SetItemText(context, FindSettingItem(context, 1029), u"SECRET5");  // network key
    // The field-name passes store every setting under its field name.
    SaveAllSettings(printer_, context, kAllCategories, kSaveForce | kFieldNameMode);
    SaveDocumentSettings(printer_, context);
    for (uint16_t id : {207, 208, 610, 1028, 1029}) {
        SettingItem* item = FindSettingItem(context, id);
        WriteSettingToPrinterData(printer_, context, item);
        WriteSettingByFieldName(printer_, context, item);
        EXPECT_TRUE(PrinterData(item->fieldName).empty());
    }
    const std::string ini = IniFileText(context);
    EXPECT_NE(ini.find("tdmPrnMethod"), std::string::npos);  // the pass did run
    for (const char* secret : {"SECRET1", "SECRET2", "SECRET3", "SECRET4", "SECRET5", "tdmJOBPassword"}) {
        EXPECT_EQ(ini.find(secret), std::string::npos) << secret;
    }
    Close(context);
}

// A field-name pass (the one after a document save, or the renderer's load) moves the rows without a
// store of their own to their field names in the settings INI, but a row read from printer data at
// open keeps that store, so a later device save in the same context reaches a freshly opened one.
TEST_F(SettingPersistence, APrinterDataSettingKeepsItsStoreThroughAFieldNamePass) {
    struct Pass {
        const char* what;
        void (*run)(HANDLE, PrinterContext*);
    };
    const Pass passes[] = {
        {"document save", [](HANDLE printer, PrinterContext* context) { SaveDocumentSettings(printer, context); }},
        {"field-name load",
         [](HANDLE printer, PrinterContext* context) {
             LoadAllSettings(printer, context, kSectionExtendedItems, kFieldNameMode);
         }},
    };
    const std::u16string section = setup::kSamplePrinterName;
    LONG_PTR saved = 70000;
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.what);
        PrinterContext* context = Open();
        ASSERT_NE(context, nullptr);
        pass.run(printer_, context);
        const SettingItem* oneStep = FindSettingItem(context, 10110);
        EXPECT_EQ(std::u16string(oneStep->valueName), u"1StepNum");
        EXPECT_EQ(oneStep->storageKind, kStoragePrinterData);
        // Rows without a store of their own still take their field names: the document save keeps
        // its device-mode settings and the install its custom functions there.
        for (uint16_t id : {204, 1300}) {
            const SettingItem* item = FindSettingItem(context, id);
            EXPECT_EQ(std::u16string(item->valueName), std::u16string(item->fieldName)) << id;
            EXPECT_EQ(item->storageKind, kStorageSettingsIni) << id;
        }
        SetItemValue(context, 10110, ++saved);
        SetItemValue(context, 1300, 1);
        SaveDeviceSettings(printer_, context);
        EXPECT_EQ(IniValue(context, section.c_str(), u"wdmCustomFunc4"), u"1");
        EXPECT_EQ(IniValue(context, section.c_str(), u"tdm1StepOptionNum"), u"");
        Close(context);

        context = Open();
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(GetItemValue(context, 10110), saved);
        Close(context);
    }
}

TEST_F(SettingPersistence, TheActionWordIsBuiltFromItsBitsWhenTheStoreHasNone) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    const std::u16string section = setup::kSamplePrinterName;
    // A default device mode sets some action bits; the word is to be built from these two alone.
    for (uint16_t id = 211; id <= 217; ++id) SetItemValue(context, id, 0);
    WritePrivateProfileStringW(section.c_str(), u"tdmActionProof", u"1", GetSettingsIniPath(context));
    WritePrivateProfileStringW(section.c_str(), u"tdmActionStored", u"1", GetSettingsIniPath(context));
    LoadAllSettings(printer_, context, kSectionDevMode, kFieldNameMode);
    EXPECT_EQ(GetItemValue(context, 211), 0);
    EXPECT_EQ(GetItemValue(context, 212), 1);
    EXPECT_EQ(GetItemValue(context, 213), 1);
    EXPECT_EQ(IniValue(context, section.c_str(), u"tdmAction"), u"6");
    // Row 211 keeps its own name and type after standing in for the word.
    const SettingItem* first = FindSettingItem(context, 211);
    EXPECT_EQ(std::u16string(first->valueName), u"tdmActionSecurity");
    EXPECT_TRUE(IsBitValueType(GetTypeWordValueType(first->typeWord)));
    // The word wins over the single bits from now on.
    WritePrivateProfileStringW(section.c_str(), u"tdmAction", u"1", GetSettingsIniPath(context));
    LoadAllSettings(printer_, context, kSectionDevMode, kFieldNameMode);
    EXPECT_EQ(GetItemValue(context, 211), 1);
    EXPECT_EQ(GetItemValue(context, 212), 0);
    Close(context);
}

TEST_F(SettingPersistence, PrinterDataReadsFillTheFieldOnlyAsFarAsTheValueReaches) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    SettingItem* code = FindSettingItem(context, 10273);  // 9 bytes of ANSI text
    SetItemText(context, code, u"87654321");
    SetPrinterData(u"DllUserCode", "ab", 2);
    EXPECT_TRUE(ReadSettingFromPrinterData(printer_, context, code));
    const BYTE* field = GetItemAddress(context, code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), 9), std::string("ab\0\0\0\0\0\0\0", 9));
    // A value longer than the field is refused and leaves the field as it was.
    SetPrinterData(u"DllUserCode", "0123456789ABCDEF", 16);
    EXPECT_FALSE(ReadSettingFromPrinterData(printer_, context, code));
    EXPECT_EQ(field[0], 'a');
    // A missing value too.
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"DllUserCode"));
    EXPECT_FALSE(ReadSettingFromPrinterData(printer_, context, code));
    EXPECT_EQ(field[0], 'a');
    Close(context);
}

TEST_F(SettingPersistence, IniTransfersNeedADrivePathAndAValue) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    SettingItem* method = FindSettingItem(context, 209);
    SetItemValue(context, 209, 4);
    EXPECT_TRUE(WriteSettingToIni(printer_, context, method, u"\\\\server\\share\\x.ini", nullptr));
    EXPECT_TRUE(ReadSettingFromIni(context, method, u"\\\\server\\share\\x.ini", nullptr, nullptr));
    EXPECT_EQ(GetItemValue(context, 209), 4);
    WritePrivateProfileStringW(setup::kSamplePrinterName, u"PrnMethod", u"", GetSettingsIniPath(context));
    EXPECT_FALSE(ReadSettingFromIni(context, method, GetSettingsIniPath(context), nullptr, nullptr));
    EXPECT_EQ(GetItemValue(context, 209), 4);
    Close(context);
}

TEST_F(SettingPersistence, AFreshPrinterGetsTheModelsFontListsAndLoadsThemOnce) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    const auto deviceFonts = GetItemValue(context, 10006);
    EXPECT_GT(deviceFonts, 0);
    int16_t stored = 0;
    std::vector<BYTE> count = PrinterData(u"DeviceFontNum");
    ASSERT_EQ(count.size(), 2u);
    std::memcpy(&stored, count.data(), 2);
    EXPECT_EQ(stored, deviceFonts);
    EXPECT_EQ(PrinterData(u"DeviceFont").size(), size_t(stored) * 68);
    WCHAR name[40];
    GetDeviceFontName(context, 0, name, 40);
    EXPECT_NE(name[0], 0);
    GetDeviceFontName(context, 10000, name, 40);
    EXPECT_EQ(name[0], 0);
    // Loading again frees what the settings held.
    const size_t live = context->workArea->fontLists.LiveCount();
    LoadFontLists(printer_, context);
    LoadFontLists(printer_, context);
    EXPECT_EQ(context->workArea->fontLists.LiveCount(), live);
    Close(context);
}

TEST_F(SettingPersistence, ARewrittenShorterSubstitutionTableLeavesNoSurplusRows) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    FontSubstitutionRow rows[3] = {{u"Arial", u"Helvetica"}, {u"Times New Roman", u"Times"}, {u"Courier New", u"Courier"}};
    auto storeTable = [&](uint32_t count) {
        FreeFontItemBuffers(context);
        SetItemValue(context, 10004, count);
        SetItemValue(context, 10005, CopyFontListBuffer(context, rows, count * sizeof rows[0]));
        EXPECT_TRUE(SaveFontSubstitutionTable(printer_, context, 0));
    };
    storeTable(3);
    EXPECT_FALSE(PrinterData(u"TTFontTable3").empty());
    storeTable(1);
    EXPECT_TRUE(PrinterData(u"TTFontTable2").empty());
    EXPECT_TRUE(PrinterData(u"DevFontTable3").empty());
    ASSERT_TRUE(LoadFontSubstitutionTable(printer_, context));
    EXPECT_EQ(GetItemValue(context, 10004), 1);
    WCHAR device[40];
    FindFontSubstitute(context, u"Arial", device, 40);
    EXPECT_EQ(std::u16string(device), u"Helvetica");
    // A missing half of any row fails the whole table.
    storeTable(2);
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"DevFontTable2"));
    EXPECT_FALSE(LoadFontSubstitutionTable(printer_, context));
    EXPECT_EQ(GetItemValue(context, 10004), 0);
    EXPECT_EQ(GetItemValue(context, 10005), 0);
    Close(context);
}

// The model's default substitution table stopped after any of its writes (its process killed there)
// is written whole by the next check an install makes: its count, which says the table is there, is
// its last write.
TEST_F(SettingPersistence, ADefaultTableStoppedAfterAnyWriteIsWrittenWholeByTheNextCheck) {
    PrinterContext* context = Open();
    ASSERT_NE(context, nullptr);
    // The table as printer data holds it: its count and each row's two faces (the names a row holds),
    // one line each.
    auto table = [&] {
        std::string text;
        const std::vector<BYTE> count = PrinterData(u"DefFontTableNum");
        if (count.size() == 2) text += "count " + std::to_string(count[0] | count[1] << 8) + "\n";
        for (int n = 1; n <= 64; ++n) {
            const std::u16string number = WideFromUtf8(std::to_string(n));
            for (const std::u16string& name : {u"TTFontDefTable" + number, u"DevFontDefTable" + number}) {
                const std::vector<BYTE> row = PrinterData(name.c_str());
                if (row.empty()) continue;
                std::u16string face(row.size() / 2, u'\0');
                std::memcpy(face.data(), row.data(), face.size() * 2);
                text += Utf8FromWide(name) + " " + Utf8FromWide(face.c_str()) + " (" + std::to_string(row.size()) + " bytes)\n";
            }
        }
        return text;
    };
    auto removeTable = [&] {
        DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"DefFontTableNum"));
        for (int n = 1; n <= 64; ++n) {
            const std::u16string number = WideFromUtf8(std::to_string(n));
            DeletePrinterDataW(printer_, const_cast<LPWSTR>((u"TTFontDefTable" + number).c_str()));
            DeletePrinterDataW(printer_, const_cast<LPWSTR>((u"DevFontDefTable" + number).c_str()));
        }
    };
    removeTable();
    ASSERT_TRUE(EnsureDefaultFontTable(printer_, context));
    const std::string uncut = table();
    ASSERT_NE(uncut.find("TTFontDefTable1 "), std::string::npos) << uncut;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("stopped after write " + std::to_string(step));
        removeTable();
        const pid_t child = test::StartChildProcess([&] {
            int writes = 0;
            machine::WatchStoredWrites([&](const std::u16string&) {
                if (++writes == step) raise(SIGKILL);
            });
            return EnsureDefaultFontTable(printer_, context) ? 0 : 1;
        });
        const int ended = test::WaitChildProcess(child);
        if (ended == 0) break;
        ASSERT_EQ(ended, 100) << "the table was not written";
        ASSERT_TRUE(EnsureDefaultFontTable(printer_, context));
        EXPECT_EQ(table(), uncut);
        if (HasFailure()) break;
    }
    Close(context);
}

}  // namespace
}  // namespace tavl
