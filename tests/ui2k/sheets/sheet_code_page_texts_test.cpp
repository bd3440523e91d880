// Names and texts the settings keep in the machine's ANSI code page, typed by a user on an English
// machine in characters that code page lacks: a text stamp's name and text and a custom paper size's
// name are refused with a word when the field is left and when the dialog is accepted, so that no
// question marks are stored in their place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

constexpr int kSetupTab = 0, kLayoutTab = 2;
constexpr int kInitialSettings = 2004, kCustomSizes = 2153, kSizeName = 2315, kSizeList = 2314;
constexpr int kNewTextStamp = 2090, kStampName = 2407, kStampText = 2409, kStampList = 2088;
constexpr char16_t kRefusal[] = u"This name has characters this computer cannot store. Enter another name.";

class SheetCodePageTexts : public test::SheetUser {
protected:
    static std::vector<std::u16string> Messages() {
        std::vector<std::u16string> texts;
        for (const machine::MessageBoxRecord& box : machine::RecordedMessageBoxes()) texts.push_back(box.text);
        machine::ClearMessageBoxes();
        return texts;
    }
    // In a dialog: the text typed into the field, the focus moved on, then OK pressed; the words
    // after leaving the field and after OK, and whether OK left the dialog open.
    struct Refusals {
        std::vector<std::u16string> onLeaving, onOk;
        bool stayedOpen = false;
        std::u16string shown;
    };
    static Refusals TypeAndAccept(HWND dialog, int field, const std::u16string& text, int next) {
        Refusals seen;
        machine::ClearMessageBoxes();
        TypeInto(GetDlgItem(dialog, field), text, GetDlgItem(dialog, next));
        seen.onLeaving = Messages();
        seen.shown = test::WindowText(GetDlgItem(dialog, field));
        Press(GetDlgItem(dialog, IDOK));
        seen.onOk = Messages();
        seen.stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        if (seen.stayedOpen) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        machine::PumpMessages();
        return seen;
    }
};

TEST_F(SheetCodePageTexts, ATextStampsNameAndTextAreRefused) {
    const std::u16string confidential = u"\u793e\u5916\u79d8";
    for (int field : {kStampName, kStampText}) {
        SCOPED_TRACE(field);
        Refusals seen;
        std::vector<std::u16string> stamps;
        std::vector<BYTE> output;
        RunPreferences({[&](HWND sheet) {
                            HWND layout = ShowTab(sheet, kLayoutTab);
                            machine::ScriptDialogActions({[&](HWND dialog) {
                                machine::PumpMessages();
                                const int other = field == kStampName ? kStampText : kStampName;
                                TypeInto(GetDlgItem(dialog, other), u"Plain", GetDlgItem(dialog, field));
                                seen = TypeAndAccept(dialog, field, confidential, other);
                            }});
                            Click(GetDlgItem(layout, kNewTextStamp));
                            stamps = ComboTexts(GetDlgItem(layout, kStampList));
                            Click(GetDlgItem(sheet, IDCANCEL));
                        }},
                       &output);
        EXPECT_EQ(seen.onLeaving, std::vector<std::u16string>{kRefusal});
        EXPECT_EQ(seen.onOk, std::vector<std::u16string>{kRefusal});
        EXPECT_TRUE(seen.stayedOpen) << "OK keeps the dialog open";
        EXPECT_EQ(seen.shown, confidential) << "the field keeps what the user typed for mending";
        for (const std::u16string& stamp : stamps) EXPECT_EQ(stamp.find(u"???"), std::u16string::npos);
    }
}

TEST_F(SheetCodePageTexts, ACustomPaperSizesNameIsRefused) {
    Refusals seen;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = ShowTab(sheet, kSetupTab);
                        Click(GetDlgItem(setup, kInitialSettings));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    },
                    [&](HWND initial) {
                        machine::ScriptDialogActions({[&](HWND sizes) {
                            machine::PumpMessages();
                            seen = TypeAndAccept(sizes, kSizeName, u"\u5c01\u7b52", kSizeList);
                        }});
                        Click(GetDlgItem(initial, kCustomSizes));
                        SendMessageW(initial, WM_COMMAND, IDCANCEL, 0);
                    }},
                   &output);
    EXPECT_EQ(seen.onLeaving, std::vector<std::u16string>{kRefusal});
    EXPECT_EQ(seen.onOk, std::vector<std::u16string>{kRefusal});
    EXPECT_TRUE(seen.stayedOpen) << "OK keeps the dialog open";
}

}  // namespace
}  // namespace tavl
