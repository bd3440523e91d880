// Names and texts the settings keep in the machine's ANSI code page, typed by a user on an English
// machine in characters that code page lacks: a text stamp's name and text and a custom paper size's
// name are refused once, when the dialog is accepted, with a message that names what it refuses; the
// dialog stays open with the focus on the field, and no question marks are stored in their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kEditStamp;
using test::kInitialSettings;
using test::kLayoutTab;
using test::kNewTextStamp;
using test::kSetupTab;
using test::kStampCheck;
using test::kStampList;
using test::kStampName;
using test::kStampText;

constexpr int kCustomSizes = 2153, kSizeName = 2315, kSizeList = 2314, kSizeWidth = 2308;
constexpr char16_t kNameRefusal[] = u"This name has characters this computer cannot store. Enter another name.";
constexpr char16_t kTextRefusal[] =
    u"This stamp text has characters this computer cannot store. Enter another text.";
const std::u16string kConfidential = u"\u793e\u5916\u79d8";

class SheetCodePageTexts : public test::SheetUser {
protected:
    static std::vector<std::u16string> Messages() {
        std::vector<std::u16string> texts;
        for (const machine::MessageBoxRecord& box : machine::RecordedMessageBoxes()) texts.push_back(box.text);
        machine::ClearMessageBoxes();
        return texts;
    }
    // In a dialog: the text typed into the field, the focus moved on, then OK pressed; the words
    // after leaving the field and after OK, whether OK left the dialog open, what the field shows
    // and whether it has the focus again.
    struct Refusals {
        std::vector<std::u16string> onLeaving, onOk;
        bool stayedOpen = false;
        bool fieldFocused = false;
        std::u16string shown;
    };
    static Refusals TypeAndAccept(HWND dialog, int field, const std::u16string& text, int next) {
        Refusals seen;
        machine::ClearMessageBoxes();
        TypeInto(GetDlgItem(dialog, field), text, GetDlgItem(dialog, next));
        seen.onLeaving = Messages();
        Press(GetDlgItem(dialog, IDOK));
        seen.onOk = Messages();
        seen.stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        seen.fieldFocused = GetFocus() == GetDlgItem(dialog, field);
        seen.shown = test::WindowText(GetDlgItem(dialog, field));
        return seen;
    }
    // Cancels a dialog still open (one OK ended is hidden until its loop ends).
    static void Cancel(HWND dialog) {
        if (IsWindow(dialog) && IsWindowVisible(dialog)) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        machine::PumpMessages();
    }
    // Opens the Layout page's stamp dialog with the button (a new text stamp, or the chosen stamp
    // edited), works it, then reads the stamp list and cancels the sheet.
    std::vector<std::u16string> WorkStampDialog(int button, const std::function<void(HWND)>& work) {
        std::vector<std::u16string> stamps;
        std::vector<BYTE> output;
        RunPreferences({[&](HWND sheet) {
                            HWND layout = ShowTab(sheet, kLayoutTab);
                            if (button == kEditStamp) Click(GetDlgItem(layout, kStampCheck));
                            machine::ScriptDialogActions({[&](HWND dialog) {
                                machine::PumpMessages();
                                work(dialog);
                            }});
                            Click(GetDlgItem(layout, button));
                            stamps = ComboTexts(GetDlgItem(layout, kStampList));
                            Click(GetDlgItem(sheet, IDCANCEL));
                        }},
                       &output);
        return stamps;
    }
    // Opens the Custom Paper Size dialog from the Initial Settings dialog and works it.
    void WorkCustomSizes(const std::function<void(HWND)>& work) {
        std::vector<BYTE> output;
        RunPreferences({[&](HWND sheet) {
                            HWND setup = ShowTab(sheet, kSetupTab);
                            Click(GetDlgItem(setup, kInitialSettings));
                            Click(GetDlgItem(sheet, IDCANCEL));
                        },
                        [&](HWND initial) {
                            machine::ScriptDialogActions({[&](HWND sizes) {
                                machine::PumpMessages();
                                work(sizes);
                            }});
                            Click(GetDlgItem(initial, kCustomSizes));
                            SendMessageW(initial, WM_COMMAND, IDCANCEL, 0);
                        }},
                       &output);
    }
};

// A new text stamp's name and text, and the name and text of the stamp the user edits: told once,
// at OK, what cannot be stored; the dialog stays open with the field focused and showing what was
// typed, and the stamp list never holds question marks. Mended, a new stamp's field is taken at OK.
TEST_F(SheetCodePageTexts, AStampsNameAndTextAreRefusedOnceAtOk) {
    struct Row {
        int button;
        int field;
        const char16_t* refusal;
        const char16_t* mended;  // typed after the refusal, then OK; null: the dialog is cancelled
        const char16_t* listed;  // the new stamp's name in the list after that
    };
    const Row rows[] = {{kNewTextStamp, kStampName, kNameRefusal, u"Internal", u"Internal"},
                        {kNewTextStamp, kStampText, kTextRefusal, u"INTERNAL", u"Plain"},
                        {kEditStamp, kStampName, kNameRefusal, nullptr, nullptr},
                        {kEditStamp, kStampText, kTextRefusal, nullptr, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.button) + ", field " + std::to_string(row.field));
        Refusals seen;
        std::vector<std::u16string> afterMending;
        bool closedWhenMended = false;
        const std::vector<std::u16string> stamps = WorkStampDialog(row.button, [&](HWND dialog) {
            const int other = row.field == kStampName ? kStampText : kStampName;
            if (row.button == kNewTextStamp) TypeInto(GetDlgItem(dialog, other), u"Plain", GetDlgItem(dialog, row.field));
            seen = TypeAndAccept(dialog, row.field, kConfidential, other);
            if (row.mended) {
                TypeInto(GetDlgItem(dialog, row.field), row.mended, GetDlgItem(dialog, other));
                Press(GetDlgItem(dialog, IDOK));
                afterMending = Messages();
                closedWhenMended = !IsWindow(dialog) || !IsWindowVisible(dialog);
            }
            Cancel(dialog);
        });
        EXPECT_EQ(seen.onLeaving, std::vector<std::u16string>{}) << "leaving the field says nothing yet";
        EXPECT_EQ(seen.onOk, std::vector<std::u16string>{row.refusal});
        EXPECT_TRUE(seen.stayedOpen) << "OK keeps the dialog open";
        EXPECT_TRUE(seen.fieldFocused) << "the focus goes back to the field";
        EXPECT_EQ(seen.shown, kConfidential) << "the field keeps what the user typed for mending";
        ASSERT_FALSE(stamps.empty());
        EXPECT_EQ(stamps.front(), u"Confidential");
        for (const std::u16string& stamp : stamps) EXPECT_EQ(stamp.find(u'?'), std::u16string::npos);
        if (!row.mended) continue;
        EXPECT_TRUE(afterMending.empty()) << "the mended field is not refused";
        EXPECT_TRUE(closedWhenMended) << "OK closes the dialog once the field can be stored";
        EXPECT_NE(std::find(stamps.begin(), stamps.end(), std::u16string(row.listed)), stamps.end());
    }
}

// A custom paper size's name: told once at OK; choosing another stored size while the name cannot be
// stored keeps the edited size, whose entry never shows question marks.
TEST_F(SheetCodePageTexts, ACustomPaperSizesNameIsRefusedOnceAtOk) {
    Refusals seen;
    std::vector<std::u16string> onChoosing;
    LRESULT selectedAfterChoosing = -1;
    bool nameFocused = false;
    std::u16string firstEntry;
    WorkCustomSizes([&](HWND sizes) {
        seen = TypeAndAccept(sizes, kSizeName, u"\u5c01\u7b52", kSizeWidth);
        HWND list = GetDlgItem(sizes, kSizeList);
        machine::ChooseListItem(list, 2);
        machine::PumpMessages();
        onChoosing = Messages();
        selectedAfterChoosing = SendMessageW(list, LB_GETCURSEL, 0, 0);
        nameFocused = GetFocus() == GetDlgItem(sizes, kSizeName);
        WCHAR text[128] = {};
        SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        firstEntry = text;
        Cancel(sizes);
    });
    EXPECT_EQ(seen.onLeaving, std::vector<std::u16string>{}) << "leaving the field says nothing yet";
    EXPECT_EQ(seen.onOk, std::vector<std::u16string>{kNameRefusal});
    EXPECT_TRUE(seen.stayedOpen) << "OK keeps the dialog open";
    EXPECT_TRUE(seen.fieldFocused) << "the focus goes back to the field";
    EXPECT_EQ(onChoosing, std::vector<std::u16string>{kNameRefusal});
    EXPECT_EQ(selectedAfterChoosing, 0) << "the edited size stays the edited one";
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(firstEntry.rfind(u"Postcard 4x6(", 0), 0u) << Utf8FromWide(firstEntry);
}

}  // namespace
}  // namespace tavl
