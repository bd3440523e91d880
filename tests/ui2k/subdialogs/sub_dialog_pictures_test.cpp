// The hidden-functions dialog of the sample printer shown through RunItemDialog and drawn as a PNG,
// for an English and a Japanese printer (kept in TAVL_PICTURE_DIR when that is set, as
// "subdialog_2000_<language>.png"): a picture of the dialog's size with its controls drawn, its texts
// in the printer's language. Every other dialog is drawn as a user reaches it, by clicks on the
// sheets (tests/ui2k/sheets/every_page_filled_test.cpp); this one opens only on a click that hidden
// functions allow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/settings_folders.h"
#include "common/preset_install/item_dialog_runner.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "support/test_machine.h"
#include "support/window_text.h"
#include "ui2k/subdialogs/item_dialog.h"

namespace tavl {
namespace {

constexpr uint32_t kModalDialog = 4;
constexpr uint16_t kHiddenFunctionsPage = 2000;

// The share of a picture's pixels that differ from its top left pixel (the dialog face).
double DrawnShare(const test::PngPicture& png) {
    const uint32_t face = png.At(0, 0);
    size_t drawn = 0;
    for (uint32_t pixel : png.pixels) drawn += pixel != face;
    return png.pixels.empty() ? 0.0 : static_cast<double>(drawn) / static_cast<double>(png.pixels.size());
}

TEST(SubDialogPictures, TheHiddenFunctionsDialogInBothLanguagesRendersToAPicture) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    ui::InstallItemDialogs();
    const char* keep = std::getenv("TAVL_PICTURE_DIR");
    const std::string folder = keep ? keep : machine.Root().c_str();
    struct Language {
        const char* name;
        const char16_t* helpFile;  // the printer's help file names its language
    };
    for (const Language& language : {Language{"english", u"TVK8KSus.HLP"}, Language{"japanese", u"TVK8KSjp.HLP"}}) {
        SCOPED_TRACE(language.name);
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        const std::u16string helpFile = language.helpFile;
        ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"HelpFileName"), REG_SZ,
                                  reinterpret_cast<LPBYTE>(const_cast<char16_t*>(helpFile.c_str())),
                                  static_cast<DWORD>((helpFile.size() + 1) * sizeof(char16_t))),
                  static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_TRUE(CreateSettingsRootDirectory(printer));
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
        ASSERT_NE(context, nullptr);
        const std::string path = folder + "/subdialog_2000_" + language.name + ".png";
        bool saved = false;
        RECT rect{};
        bool japaneseText = false;
        machine::ScriptDialogActions({[&](HWND dialog) {
            machine::PumpMessages();
            const auto record = machine::DescribeWindow(dialog);
            if (!record) return;
            for (HWND child : record->children) {
                for (char16_t c : test::WindowText(child)) japaneseText = japaneseText || c >= 0x3000;
            }
            rect = record->rect;
            HBITMAP picture = machine::PaintWindowPicture(dialog);
            saved = picture && machine::SaveBitmapPicture(picture, path);
            if (picture) DeleteObject(picture);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        RunItemDialog(context, kModalDialog, kHiddenFunctionsPage, nullptr);
        machine::ClearDialogActions();
        ASSERT_TRUE(saved);
        const std::optional<test::PngPicture> png = test::ReadPng(path);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, rect.right - rect.left);
        EXPECT_EQ(png->height, rect.bottom - rect.top);
        EXPECT_GT(DrawnShare(*png), 1.0 / 200) << "the dialog's controls are drawn";
        EXPECT_EQ(japaneseText, std::string(language.name) == "japanese") << "the dialog speaks the printer's language";
        ClosePrinterContext(context);
        FlushContextCache(1);
        ClosePrinter(printer);
    }
    InstallItemDialogRunner(nullptr);
    machine::DestroyThreadWindows();
}

}  // namespace
}  // namespace tavl
