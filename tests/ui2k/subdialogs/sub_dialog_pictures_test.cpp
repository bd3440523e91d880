// Every sub-dialog and the nested sheet of the sample printer shown through RunItemDialog and drawn
// as a PNG, for an English and a Japanese printer (kept in TAVL_PICTURE_DIR when that is set, as
// "subdialog_<page>_<language>.png", and a nested sheet's further pages as
// "subdialog_<page>_<language>_<tab>.png"): a picture of the dialog's size with its controls drawn,
// its texts in the printer's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/settings_folders.h"
#include "common/preset_install/item_dialog_runner.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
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

// The tab control of a nested sheet (a direct child of the sheet window), or null for a dialog.
HWND SheetTabs(const machine::WindowRecord& dialog) {
    for (HWND child : dialog.children) {
        const auto record = machine::DescribeWindow(child);
        if (record && record->className == WC_TABCONTROLW) return child;
    }
    return nullptr;
}

// The share of a picture's pixels that differ from its top left pixel (the dialog face).
double DrawnShare(const test::PngPicture& png) {
    const uint32_t face = png.At(0, 0);
    size_t drawn = 0;
    for (uint32_t pixel : png.pixels) drawn += pixel != face;
    return png.pixels.empty() ? 0.0 : static_cast<double>(drawn) / static_cast<double>(png.pixels.size());
}

// The pages shown as dialogs of their own (the status dialog 4000 is the status monitor's) and the
// first page of the nested user-quality sheet.
constexpr uint16_t kDialogPages[] = {1011, 1012, 1021, 1022, 1023, 1024, 1031, 1014, 1032, 1033, 1034,
                                     1035, 1036, 1025, 1026, 1013, 1040, 2000, 25001};

TEST(SubDialogPictures, EverySubDialogInBothLanguagesRendersToAPicture) {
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
        for (const uint16_t pageId : kDialogPages) {
            SCOPED_TRACE(pageId);
            std::vector<std::string> saved;  // the first page, then a nested sheet's further pages
            size_t pages = 1;                // a nested sheet's count of tabs
            RECT rect{};
            bool japaneseText = false;
            machine::ScriptDialogActions({[&](HWND dialog) {
                machine::PumpMessages();
                // A nested sheet shows its page inside the sheet: the whole sheet is drawn.
                const auto record = machine::DescribeWindow(dialog);
                if (!record) return;
                for (HWND child : record->children) {
                    for (char16_t c : test::WindowText(child)) japaneseText = japaneseText || c >= 0x3000;
                }
                rect = record->rect;
                const std::string stem = folder + "/subdialog_" + std::to_string(pageId) + "_" + language.name;
                const auto keep = [&](const std::string& path) {
                    HBITMAP picture = machine::PaintWindowPicture(dialog);
                    if (picture && machine::SaveBitmapPicture(picture, path)) saved.push_back(path);
                    if (picture) DeleteObject(picture);
                };
                keep(stem + ".png");
                if (HWND tabs = SheetTabs(*record)) {
                    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
                    pages = static_cast<size_t>(std::max(count, 1));
                    for (int tab = 1; tab < count; ++tab) {
                        if (!machine::SelectTab(tabs, tab)) continue;
                        machine::PumpMessages();
                        keep(stem + "_" + std::to_string(tab) + ".png");
                    }
                }
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }});
            RunItemDialog(context, kModalDialog, pageId, nullptr);
            machine::ClearDialogActions();
            ASSERT_FALSE(saved.empty());
            EXPECT_EQ(saved.size(), pages) << "every page of a nested sheet is drawn";
            for (const std::string& path : saved) {
                SCOPED_TRACE(path);
                const std::optional<test::PngPicture> png = test::ReadPng(path);
                ASSERT_TRUE(png);
                EXPECT_EQ(png->width, rect.right - rect.left);
                EXPECT_EQ(png->height, rect.bottom - rect.top);
                EXPECT_GT(DrawnShare(*png), 1.0 / 200) << "the dialog's controls are drawn";
            }
            EXPECT_EQ(japaneseText, std::string(language.name) == "japanese") << "the dialog speaks the printer's language";
        }
        ClosePrinterContext(context);
        FlushContextCache(1);
        ClosePrinter(printer);
    }
    InstallItemDialogRunner(nullptr);
    machine::DestroyThreadWindows();
}

}  // namespace
}  // namespace tavl
