// The options module's pages beyond the option list: the tray frames of the device sheet's
// "Options" page drawn as a table, and the warning when the initial-settings dialog's print area
// changes.
#include <gtest/gtest.h>

#include <string>

#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/settings/setting_access.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/prsht.h"
#include "platform/gdi/wingdi.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_picture_control.h"
#include "ui2k/controls/option_page.h"
#include "ui2k/sample_printer_fixture.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

// The picture of a window; its pixels are read through a memory device context.
class WindowPixels {
public:
    explicit WindowPixels(HWND window) : picture_(machine::PaintWindowPicture(window)), dc_(CreateCompatibleDC(nullptr)) {
        if (picture_) previous_ = SelectObject(dc_, picture_);
    }
    ~WindowPixels() {
        if (picture_) SelectObject(dc_, previous_);
        DeleteDC(dc_);
        if (picture_) DeleteObject(picture_);
    }
    bool IsInk(int x, int y) const {
        const COLORREF pixel = GetPixel(dc_, x, y);
        return pixel != CLR_INVALID && GetRValue(pixel) < 64 && GetGValue(pixel) < 64 && GetBValue(pixel) < 64;
    }
    // A rule of the tray table: drawn with a device context's default pen, black.
    bool IsRule(int x, int y) const { return GetPixel(dc_, x, y) == RGB(0, 0, 0); }

private:
    HBITMAP picture_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

class OptionsPage : public test::SamplePrinter {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        test::SamplePrinter::TearDown();
    }
};

// Each tray frame is divided into the columns of the tray, its paper size and its paper type, and
// into its tray rows, by rules of the default pen that stay inside the frame.
TEST_F(OptionsPage, TrayFramesAreDrawnAsATable) {
    struct Frame {
        int controlId;
        int rowLines[2];
        int rowDivisor;
    };
    const Frame frames[] = {{2124, {14, 0}, 32}, {2125, {14, 32}, 50}};
    int checked = 0;
    RunDeviceSheet({[&](HWND sheet) {
        machine::PumpMessages();
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.controlId);
            HWND frame = GetDlgItem(page, f.controlId);
            if (!frame || !IsWindowVisible(frame)) continue;
            RECT client{};
            GetClientRect(frame, &client);
            const int w = client.right, h = client.bottom;
            // The frame shows a white page, then is painted again.
            HDC dc = GetDC(frame);
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            ReleaseDC(frame, dc);
            InvalidateRect(frame, nullptr, TRUE);
            const WindowPixels pixels(frame);
            // The column lines, below the first row line.
            const int lowY = h * f.rowLines[0] / f.rowDivisor + 3;
            for (int column : {37, 164}) {
                const int x = w * column / 290;
                EXPECT_TRUE(pixels.IsRule(x, lowY)) << column;
                EXPECT_FALSE(pixels.IsRule(x + 3, lowY)) << column;
                // Above the frame's top line, beside its caption, no rule stands out.
                EXPECT_FALSE(pixels.IsRule(x, 1)) << column;
            }
            // The row lines, between the columns.
            const int midX = w * 100 / 290;
            for (int row : f.rowLines) {
                if (row == 0) continue;
                EXPECT_TRUE(pixels.IsRule(midX, h * row / f.rowDivisor)) << row;
                EXPECT_FALSE(pixels.IsRule(midX, h * row / f.rowDivisor + 3)) << row;
            }
            ++checked;
        }
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    EXPECT_GE(checked, 1) << "a tray frame is shown";
}

constexpr FeatureModule kNone = test::kNoFeatureModule;
constexpr FeatureModule kModules[] = {
    kNone, kNone, kNone, kNone,
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = OptionModulePageMessage, .OnNotification = nullptr},
    kNone,
};
constexpr FeatureModuleRows kTable{kModules, kFeatureModuleCount};

class InitialSettings : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        test::UseFeatureModules(context_, kTable);
        ui::InstallItemDialogs();
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
    }
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        UnloadFeatureModules(context_);
        InstallFeatureModuleTable(nullptr);
        test::SampleContext::TearDown();
    }
};

// Another print area is taken after a warning; choosing the current one again warns of nothing.
// The sample model lists no print areas; the choice is given two as a model would.
TEST_F(InitialSettings, ChangingThePrintAreaWarnsAndKeepsTheChange) {
    constexpr uint16_t kSettingPrintArea = 173;
    constexpr int kPrintAreaChoice = 2142;
    constexpr LPARAM kStandardArea = 59;
    constexpr LPARAM kWideArea = 58;
    SetItemOptionValue(context_, kSettingPrintArea, kStandardArea);
    size_t warningsForSame = 0;
    size_t warningsForOther = 0;
    machine::ScriptDialogActions({[&](HWND dialog) {
        HWND areas = GetDlgItem(dialog, kPrintAreaChoice);
        SendMessageW(areas, CB_RESETCONTENT, 0, 0);
        for (LPARAM area : {kStandardArea, kWideArea}) {
            const LRESULT row = SendMessageW(areas, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Area"));
            SendMessageW(areas, CB_SETITEMDATA, static_cast<WPARAM>(row), area);
        }
        ASSERT_TRUE(machine::ChooseListItem(areas, 0));
        warningsForSame = machine::RecordedMessageBoxes().size();
        ASSERT_TRUE(machine::ChooseListItem(areas, 1));
        warningsForOther = machine::RecordedMessageBoxes().size();
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }});
    RunItemDialog(context_, 4, 1011, nullptr);
    EXPECT_EQ(warningsForSame, 0u);
    ASSERT_EQ(warningsForOther, 1u);
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(GetItemOptionValue(context_, kSettingPrintArea), kWideArea);
}

}  // namespace
}  // namespace tavl
