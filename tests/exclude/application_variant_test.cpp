// The application library's builds of common routines, run in-process under its LibraryVariant row
// over a context of the sample printer.
#include <cstring>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/library_variant/library_variant.h"
#include "common/paper/paper_extent.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool.h"
#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

class ApplicationVariant : public ExcLibrary {
protected:
    void TearDown() override {
        InstallLibraryVariant(nullptr);
        ExcLibrary::TearDown();
    }
    // Runs check(context, application) on a fresh context of the sample printer under tavlui's
    // build of the common routines and then under tavlexc's.
    template <typename Check>
    void InBothLibraries(Check check) {
        for (const bool application : {false, true}) {
            SCOPED_TRACE(application ? "tavlexc" : "tavlui");
            InstallLibraryVariant(application ? &ApplicationLibraryVariant() : nullptr);
            HANDLE printer = nullptr;
            ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
            PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
            EXPECT_NE(context, nullptr);
            if (context) check(context, application);
            if (context) ClosePrinterContext(context);
            FlushContextCache(1);
            ClosePrinter(printer);
        }
    }
};

std::string TextOf(PrinterContext* context, uint16_t id) {
    return reinterpret_cast<const char*>(GetItemValue(context, id));
}

TEST_F(ApplicationVariant, PresetIndexOutOfRangeKeepsNameAndComment) {
    InBothLibraries([&](PrinterContext* context, bool application) {
        char name[37] = "Kept name";
        char comment[513] = "Kept comment";
        SetItemValue(context, kSettingPresetName, reinterpret_cast<LONG_PTR>(name));
        SetItemValue(context, kSettingPresetComment, reinterpret_cast<LONG_PTR>(comment));
        EXPECT_EQ(ApplyPresetByIndex(context, 16), FALSE);
        EXPECT_EQ(TextOf(context, kSettingPresetName), application ? "Kept name" : "");
        EXPECT_EQ(TextOf(context, kSettingPresetComment), application ? "Kept comment" : "");
    });
}

TEST_F(ApplicationVariant, OrientedExtentOfAModelPaperStaysUpright) {
    InBothLibraries([&](PrinterContext* context, bool application) {
        SetItemValue(context, kSettingOrientation, 2);
        PaperExtent upright{}, oriented{};
        ASSERT_TRUE(GetPaperExtentUpright(context, &upright, 9));  // A4
        ASSERT_TRUE(GetPaperExtentOriented(context, &oriented, 9));
        EXPECT_LT(upright.width, upright.length);
        EXPECT_EQ(oriented.width, application ? upright.width : upright.length);
        EXPECT_EQ(oriented.length, application ? upright.length : upright.width);
    });
}

TEST_F(ApplicationVariant, StampsCarryTheSecurityPatternSettings) {
    const Answer ini = Ask([&](int size, char* buffer, int* needed) {
        return api_.GetIniFileName(PrinterName().c_str(), size, buffer, needed);
    });
    ASSERT_EQ(ini.result, 0);
    const std::u16string path(ini.bytes.begin(), ini.bytes.end() - 1);
    InBothLibraries([&](PrinterContext* context, bool application) {
        SaveStamp(context, 5);
        char16_t value[16] = {};
        GetPrivateProfileStringW(u"Stamp5us", u"wdmWmLinePitch", u"absent", value, 16, path.c_str());
        EXPECT_EQ(std::u16string(value) != u"absent", application);
        WritePrivateProfileStringW(u"Stamp5us", nullptr, nullptr, path.c_str());
    });
}

// A handle opened without a stored query result asks the device: the library's utility module asks
// for no tray details and marks the hard disk and option 16 found, which offer sorting and the
// manual tray.
TEST_F(ApplicationVariant, TheQueryAtOpenMarksTheHardDiskAndTheManualTray) {
    HANDLE admin = nullptr;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &admin, &all));
    DWORD needed = 0;
    GetPrinterW(admin, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterW(admin, 2, info.data(), needed, &needed));
    reinterpret_cast<PRINTER_INFO_2W*>(info.data())->Attributes |= PRINTER_ATTRIBUTE_ENABLE_BIDI;
    ASSERT_TRUE(SetPrinterW(admin, 2, info.data(), 0));
    const uint32_t noStoredResult = 0;
    ASSERT_EQ(SetPrinterDataW(admin, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY,
                              reinterpret_cast<LPBYTE>(const_cast<uint32_t*>(&noStoredResult)), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    PrinterContext* context = OpenPrinterContext(admin, admin, nullptr, 0x100000);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(WritePrivateProfileStringW(u"Models", GetDriverName(context), u"TAVL Office 5000", GetModelIniPath(context)));
    ClosePrinterContext(context);
    FlushContextCache(1);
    ClosePrinter(admin);

    const auto options = [&](ExcHandle* handle, const char* name) {
        return Ask([&](int size, char* buffer, int* needed) { return api_.GetPrinterOption(handle, name, size, buffer, needed); }).bytes;
    };
    const std::u16string devices = u"C:\\WINDOWS\\system32\\TavlDevices.ini";
    const std::string section = "[" + PrinterName() + "]\r\nModel=TAVL Office 5000\r\n";
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "the device answers" : "the device fails");
        ASSERT_TRUE(machine_.WriteHostFile(devices, section + (answers ? "Trays=3\r\nTrayPapers=0\r\nTrayMedia=0\r\n"
                                                                        "TrayAttributes=1\r\nOptions=1\r\n"
                                                                      : "Answer=fail\r\n")));
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(options(handle, "TRAY").find("MANUAL") != std::string::npos, answers);
        EXPECT_EQ(options(handle, "COLLATE").find("SORT") != std::string::npos, answers);
    }
}

}  // namespace
}  // namespace tavl::test
