// The application library's builds of common routines, run in-process under its LibraryVariant row
// over a context of the sample printer.
#include <cstring>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/library_variant/library_variant.h"
#include "common/paper/paper_extent.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"
#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

class ApplicationVariant : public ExcLibrary {
protected:
    void TearDown() override {
        InstallLibraryVariant(nullptr);
        ExcLibrary::TearDown();
    }
};

std::string TextOf(PrinterContext* context, uint16_t id) {
    return reinterpret_cast<const char*>(GetItemValue(context, id));
}

TEST_F(ApplicationVariant, PresetIndexOutOfRangeKeepsNameAndComment) {
    for (const bool application : {false, true}) {
        SCOPED_TRACE(application ? "tavlexc" : "tavlui");
        InstallLibraryVariant(application ? &ApplicationLibraryVariant() : nullptr);
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
        ASSERT_NE(context, nullptr);
        char name[37] = "Kept name";
        char comment[513] = "Kept comment";
        SetItemValue(context, kSettingPresetName, reinterpret_cast<LONG_PTR>(name));
        SetItemValue(context, kSettingPresetComment, reinterpret_cast<LONG_PTR>(comment));
        EXPECT_EQ(ApplyPresetByIndex(context, 16), FALSE);
        EXPECT_EQ(TextOf(context, kSettingPresetName), application ? "Kept name" : "");
        EXPECT_EQ(TextOf(context, kSettingPresetComment), application ? "Kept comment" : "");
        ClosePrinterContext(context);
        FlushContextCache(1);
        ClosePrinter(printer);
    }
}

TEST_F(ApplicationVariant, OrientedExtentOfAModelPaperStaysUpright) {
    for (const bool application : {false, true}) {
        SCOPED_TRACE(application ? "tavlexc" : "tavlui");
        InstallLibraryVariant(application ? &ApplicationLibraryVariant() : nullptr);
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
        ASSERT_NE(context, nullptr);
        SetItemValue(context, kSettingOrientation, 2);
        PaperExtent upright{}, oriented{};
        ASSERT_TRUE(GetPaperExtentUpright(context, &upright, 9));  // A4
        ASSERT_TRUE(GetPaperExtentOriented(context, &oriented, 9));
        EXPECT_LT(upright.width, upright.length);
        EXPECT_EQ(oriented.width, application ? upright.width : upright.length);
        EXPECT_EQ(oriented.length, application ? upright.length : upright.width);
        ClosePrinterContext(context);
        FlushContextCache(1);
        ClosePrinter(printer);
    }
}

TEST_F(ApplicationVariant, StampsCarryTheSecurityPatternSettings) {
    const Answer ini = Ask([&](int size, char* buffer, int* needed) {
        return api_.GetIniFileName(PrinterName().c_str(), size, buffer, needed);
    });
    ASSERT_EQ(ini.result, 0);
    const std::u16string path(ini.bytes.begin(), ini.bytes.end() - 1);
    for (const bool application : {false, true}) {
        SCOPED_TRACE(application ? "tavlexc" : "tavlui");
        InstallLibraryVariant(application ? &ApplicationLibraryVariant() : nullptr);
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
        ASSERT_NE(context, nullptr);
        SaveStamp(context, 5);
        char16_t value[16] = {};
        GetPrivateProfileStringW(u"Stamp5us", u"wdmWmLinePitch", u"absent", value, 16, path.c_str());
        EXPECT_EQ(std::u16string(value) != u"absent", application);
        WritePrivateProfileStringW(u"Stamp5us", nullptr, nullptr, path.c_str());
        ClosePrinterContext(context);
        FlushContextCache(1);
        ClosePrinter(printer);
    }
}

}  // namespace
}  // namespace tavl::test
