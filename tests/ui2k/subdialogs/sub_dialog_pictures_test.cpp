// The hidden-functions dialog of the sample printer shown through RunItemDialog and drawn as a PNG,
// for an English and a Japanese printer, each installed on a machine of its language from the start
// (kept in TAVL_PICTURE_DIR when that is set, as "hidden_functions_<language>.png"): a picture of the
// dialog's size with its controls drawn, its texts in the printer's language, compared with the
// reviewed picture of that name. Every other dialog is drawn as a user reaches it, by clicks on the
// sheets (tests/ui2k/sheets/every_page_filled_test.cpp); this one opens only on a click that hidden
// functions allow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/preset_install/item_dialog_runner.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "support/window_text.h"
#include "ui2k/sample_printer_fixture.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/subdialogs/sub_dialog_flags.h"

namespace tavl {
namespace {

using test::kModalDialog;

constexpr uint16_t kHiddenFunctionsPage = 2000;

struct Language {
    const char* name;
    setup::MachineLanguage machine;
};
const Language kLanguages[] = {{"english", setup::MachineLanguage::English},
                               {"japanese", setup::MachineLanguage::Japanese}};

class SubDialogPictures : public test::SamplePrinter, public testing::WithParamInterface<Language> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().machine; }
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        test::SamplePrinter::TearDown();
    }
};

TEST_P(SubDialogPictures, TheHiddenFunctionsDialogRendersToAPicture) {
    ui::InstallItemDialogs();
    const char* keep = std::getenv("TAVL_PICTURE_DIR");
    const std::string file = std::string("hidden_functions_") + GetParam().name + ".png";
    const std::string path = std::string(keep ? keep : machine_.Root().c_str()) + "/" + file;
    PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context, nullptr);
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
    ClosePrinterContext(context);
    ASSERT_TRUE(saved);
    EXPECT_EQ(japaneseText, std::string(GetParam().name) == "japanese") << "the dialog speaks the printer's language";
    const std::optional<test::PngPicture> png = test::ReadPng(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, rect.right - rect.left);
    EXPECT_EQ(png->height, rect.bottom - rect.top);
    const std::optional<test::PngPicture> golden =
        test::ReadPng(std::string(TAVL_SOURCE_DIR) + "/tests/ui2k/sheets/golden/" + file);
    ASSERT_TRUE(golden) << "no reviewed picture " << file;
    EXPECT_LE(test::PixelsDiffering(*png, *golden), png->pixels.size() / 50) << "as reviewed";
}

INSTANTIATE_TEST_SUITE_P(Languages, SubDialogPictures, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
