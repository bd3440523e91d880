// The custom-size dialog used as a user uses it: the list offers the ten sizes with the edited one
// highlighted, choosing a size edits it, a new name or tray is kept in that size's record, and
// Default gives all ten back as the model INI lists them.
#include <gtest/gtest.h>

#include <string>

#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/rules/refresh_action.h"
#include "common/settings/free_size_record.h"
#include "common/paper/free_size_records.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "ui2k/custom_paper/custom_paper_module.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

constexpr uint32_t kModalDialog = 4;
constexpr uint16_t kFreeSizeDialog = 1023;
constexpr int kSizeList = 2314;
constexpr int kNameEdit = 2315;
constexpr int kTrayChoice = 2302;
constexpr int kDefaultButton = 2311;
constexpr uint16_t kSettingFreeSizeTray = 834;

constexpr FeatureModule kNone = test::kNoFeatureModule;
constexpr FeatureModule kDialogModules[] = {
    kNone, kNone, kNone,
    {.privateDataSize = sizeof(CustomPaperState), .privateData = nullptr, .OnAction = CustomPaperAction, .OnPageMessage = CustomPaperPageMessage, .OnNotification = nullptr},
    kNone, kNone,
};
constexpr FeatureModuleRows kDialogModuleTable{kDialogModules, kFeatureModuleCount};

class FreeSizeDialog : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        test::UseFeatureModules(context_, kDialogModuleTable);
        ui::InstallItemDialogs();
        machine::ClearDialogActions();
        // The user's ten sizes are those the model INI lists, each of its own size.
        LoadModelFreeSizeRecords(context_);
        SaveAllFreeSizes(context_);
    }
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        UnloadFeatureModules(context_);
        InstallFeatureModuleTable(nullptr);
        test::SampleContext::TearDown();
    }
    // Runs the dialog; the action does what the user does, then OK.
    void InDialog(const std::function<void(HWND)>& action) {
        machine::ScriptDialogActions({[&](HWND dialog) {
            machine::PumpMessages();
            action(dialog);
            SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        }});
        EXPECT_EQ(RunItemDialog(context_, kModalDialog, kFreeSizeDialog, nullptr), IDOK);
    }
    const FreeSizeRecord& Record(int slot) const { return context_->workArea->freeSizes[slot]; }
    static std::string UserName(const FreeSizeRecord& record) {
        return std::string(record.userName, strnlen(record.userName, sizeof record.userName));
    }
    // The colour of the list's row near its right end, left of the scroll bar its ten rows give it,
    // as the window shows it; CLR_INVALID when the row is scrolled out of sight.
    static COLORREF RowFace(HWND list, int row) {
        const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        RECT client{};
        GetClientRect(list, &client);
        const int y = (row - top) * height + height / 2;
        if (row < top || y >= client.bottom) return CLR_INVALID;
        HBITMAP picture = machine::PaintWindowPicture(list);
        if (!picture) return CLR_INVALID;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, picture);
        const COLORREF face = GetPixel(dc, client.right - GetSystemMetrics(SM_CXVSCROLL) - 3, y);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(picture);
        return face;
    }
};

TEST_F(FreeSizeDialog, ChoosingASizeEditsItAndItsNameIsKeptInItsRecord) {
    const FreeSizeRecord firstBefore = Record(0);
    const int32_t fourthWidth = Record(3).width;
    ASSERT_NE(fourthWidth, firstBefore.width);
    int32_t widthShown = 0;
    InDialog([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kSizeList);
        ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 10);
        for (int row = 0; row < 10; ++row) EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, row, 0), 109 + row) << row;
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0) << "the first size is edited";
        ASSERT_TRUE(machine::ChooseListItem(list, 3));
        widthShown = static_cast<int32_t>(GetItemValue(context_, kSettingFreeSizeWidth));
        EXPECT_EQ(RowFace(list, 3), GetSysColor(COLOR_HIGHLIGHT)) << "the edited size is highlighted";
        EXPECT_EQ(RowFace(list, 0), GetSysColor(COLOR_WINDOW));
        SetDlgItemTextW(dialog, kNameEdit, u"Poster");
    });
    EXPECT_EQ(widthShown, fourthWidth) << "the chosen size's record gives the fields their values";
    EXPECT_EQ(UserName(Record(3)), "Poster");
    EXPECT_EQ(UserName(Record(0)), UserName(firstBefore)) << "the size edited before keeps its name";
    EXPECT_EQ(Record(0).width, firstBefore.width) << "the fields' lengths read back as they are shown";
    EXPECT_EQ(Record(0).length, firstBefore.length);
    EXPECT_EQ(Record(3).width, fourthWidth);
}

// The sample model lists no trays for the custom sizes; the choice is given two as a model would.
TEST_F(FreeSizeDialog, TheTrayChosenIsKeptInTheEditedSizesRecord) {
    InDialog([&](HWND dialog) {
        ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(dialog, kSizeList), 2));
        HWND trays = GetDlgItem(dialog, kTrayChoice);
        SendMessageW(trays, CB_RESETCONTENT, 0, 0);
        for (LPARAM tray : {1, 3}) {
            const LRESULT row = SendMessageW(trays, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Tray"));
            SendMessageW(trays, CB_SETITEMDATA, static_cast<WPARAM>(row), tray);
        }
        ASSERT_TRUE(machine::FocusControl(trays));  // the user clicks the choice
        ASSERT_TRUE(machine::ChooseListItem(trays, 1));
    });
    EXPECT_EQ(GetItemValue(context_, kSettingFreeSizeTray), 3);
    EXPECT_EQ(Record(2).tray, 3) << "the record keeps the tray just chosen, not the one before";
}

TEST_F(FreeSizeDialog, DefaultGivesAllTenSizesBackFromTheModelIni) {
    struct Expected {
        int slot;
        const char* name;
        int32_t width;
        int32_t length;
    };
    const Expected expected[] = {{0, "User Size 1", 4800, 7200}, {5, "User Size 6", 9921, 15590}, {9, "User Size 10", 9600, 9600}};
    LRESULT selected = -1;
    InDialog([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kSizeList);
        for (int slot : {0, 5, 9}) {
            ASSERT_TRUE(machine::ChooseListItem(list, slot));
            SetDlgItemTextW(dialog, kNameEdit, u"Mine");
            SetItemValue(context_, kSettingFreeSizeWidth, 5000 + slot);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kNameEdit, EN_KILLFOCUS), 0);
        }
        ASSERT_EQ(UserName(Record(9)), "Mine");
        ASSERT_EQ(Record(9).width, 5009);
        SendMessageW(GetDlgItem(dialog, kDefaultButton), BM_CLICK, 0, 0);
        selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    });
    EXPECT_EQ(selected, 0) << "the first size is edited afterwards";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.slot);
        EXPECT_EQ(UserName(Record(e.slot)), e.name);
        EXPECT_EQ(Record(e.slot).width, e.width);
        EXPECT_EQ(Record(e.slot).length, e.length);
    }
}

// The model's actions store into the size the dialog edits: a size entered wider than long is kept
// portrait in that size's record.
TEST_F(FreeSizeDialog, ActionsStoreIntoTheSizeBeingEdited) {
    InDialog([&](HWND dialog) {
        ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(dialog, kSizeList), 4));
        SetItemValue(context_, kSettingFreeSizeWidth, 9000);
        SetItemValue(context_, kSettingFreeSizeLength, 5000);
        RunRefreshAction(context_, 202);  // as the model's action list asks for it
    });
    EXPECT_EQ(Record(4).width, 5000);
    EXPECT_EQ(Record(4).length, 9000);
    EXPECT_NE(Record(0).width, 5000) << "not the first size";
}

}  // namespace
}  // namespace tavl
