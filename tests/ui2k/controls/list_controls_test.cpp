// List and combo controls on the pages of the sample printer's document sheet: filled with their
// setting's options, a choice written back, the shown row following the setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/model_image/model_image_layout.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "ui2k/controls/list_controls.h"
#include "ui2k/controls/page_control_ids.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

using test::kLayoutPage;
using test::kSetupPage;
// The state word of a greyed control: its computed hidden pair (bits 2-3) set.
constexpr uint16_t kGreyed = 1 << kControlHiddenShift;

constexpr uint16_t kNupPictureList = 2084;  // kind 47
constexpr uint16_t kMediaCombo = 2003;      // kind 48, filled as a plain combo
constexpr uint16_t kDuplexAutoscaleBox = 2100;  // kind 22

// The helpers read the rows from the window and the options from the model image separately, so
// the tests compare what is shown with what the setting offers.
class ListControls : public test::OpenPage {
protected:
    // The item data of a row is its option value, and the text is what the control stores for that
    // row.
    struct Row {
        LONG_PTR data;
        std::u16string text;
    };
    // The flag must match the window's class, because list boxes and combo boxes use different
    // message numbers for the same question. A failed count is -1, so the loop does not run and
    // the result is empty.
    static std::vector<Row> Rows(const ControlRecord& control, bool combo) {
        std::vector<Row> rows;
        const LRESULT count = SendMessageW(control.window, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            WCHAR text[256] = {};
            const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
            // The length leaves out the terminator, so 255 characters still fit the buffer. A
            // longer row is kept with empty text, so its item data is still reported.
            if (SendMessageW(control.window, lengthMessage, static_cast<WPARAM>(i), 0) < 256)
                SendMessageW(control.window, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(text));
            rows.push_back({SendMessageW(control.window, combo ? CB_GETITEMDATA : LB_GETITEMDATA,
                                         static_cast<WPARAM>(i), 0),
                            text});
        }
        return rows;
    }
    // The option values of the control's compiled item, in list order.
    // The item's options that no rule takes away now, in list order.
    std::vector<LONG_PTR> ItemOptions(const ControlRecord& control) const {
        std::vector<LONG_PTR> options;
        const ImageRecord item = GetControlImageItem(context_, &control);
        // The walk ends at a null link, at a zero option id, or once 1000 options have been
        // collected.
        for (ImageRecord node = item.Link(image::item::kValueBlock); node && options.size() < 1000;
             node = node.Link(image::option::kNext)) {
            const uint16_t option = node.U16(image::option::kValueId);
            // A zero id ends the list even when the node has a further link.
            if (option == 0) break;
            if (IsOptionDisabled(item, option, context_) == 0) options.push_back(option);
        }
        return options;
    }
    // Gives -1 when no row is selected, since CB_ERR and LB_ERR share that value.
    int SelectedRow(const ControlRecord& control, bool combo) const {
        return static_cast<int>(SendMessageW(control.window, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    }
    // Finds the first row holding the value, or -1. That equals the answer for no selection, so a
    // comparison of the two can agree when both are missing; tests that need a real row check for
    // -1 separately.
    static int RowOf(const std::vector<Row>& rows, LONG_PTR value) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].data == value) return static_cast<int>(i);
        }
        return -1;
    }
};

// Checks the filled combo row by row against the model image: the same options, in the same order,
// with their resource strings as text.
TEST_F(ListControls, AComboShowsTheOptionsOfItsSettingAndSelectsTheCurrentOne) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    const ControlRecord& combo = Control(kMediaCombo);
    ASSERT_NE(combo.setting, nullptr);
    const std::vector<Row> rows = Rows(combo, true);
    const std::vector<LONG_PTR> options = ItemOptions(combo);
    ASSERT_GE(options.size(), 2u);
    // Fatal, because the loop below indexes both lists with one counter.
    ASSERT_EQ(rows.size(), options.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].data, options[i]);
        // The row's text is the resource string whose id is the option value.
        WCHAR expected[256] = {};
        LoadDriverString(context_, static_cast<uint16_t>(options[i]), expected, 256, ExpandValue::Yes);
        EXPECT_EQ(rows[i].text, std::u16string(expected));
    }
    EXPECT_EQ(SelectedRow(combo, true), RowOf(rows, ReadItemOptionValue(context_, combo.setting)));
    // Without this, a value missing from the rows and an empty selection would both be -1 and the
    // line above would pass.
    EXPECT_NE(SelectedRow(combo, true), -1);
}

TEST_F(ListControls, AChosenRowIsWrittenToTheSettingAndRepaintsThePage) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& combo = Control(kMediaCombo);
    const std::vector<Row> rows = Rows(combo, true);
    // Takes row 1 when row 0 is selected and row 0 otherwise, so the choice is a real change.
    const int other = SelectedRow(combo, true) == 0 ? 1 : 0;
    // Drops the repaints counted while the page opened, so the count below belongs to the choice.
    TakePaints();
    ASSERT_TRUE(machine::ChooseListItem(combo.window, other));
    EXPECT_EQ(GetControlOptionValue(context_, &combo), rows[other].data);
    EXPECT_NE(combo.setting->state & 0x3, 0) << "written through the change path";
    EXPECT_GE(TakePaints(), 1);  // the page's layout after the change may ask once more
}

// The value alone cannot show that nothing was written, as writing the same option again leaves it
// equal. The change bits are cleared first and must still be clear afterwards.
TEST_F(ListControls, ChoosingTheCurrentRowAgainWritesNothing) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& combo = Control(kMediaCombo);
    const LONG_PTR before = GetControlOptionValue(context_, &combo);
    combo.setting->state = 0;
    ASSERT_TRUE(machine::ChooseListItem(combo.window, SelectedRow(combo, true)));
    EXPECT_EQ(GetControlOptionValue(context_, &combo), before);
    EXPECT_EQ(combo.setting->state & 0x3, 0);
}

// The window still takes the choice, but the context names another page as current, so the handler
// must not store it. This keeps a notification from a page in the background from changing
// settings.
TEST_F(ListControls, AComboOfAPageThatIsNotCurrentStoresNothing) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& combo = Control(kMediaCombo);
    const LONG_PTR before = GetControlOptionValue(context_, &combo);
    context_->currentPageId = kLayoutPage;
    ASSERT_TRUE(machine::ChooseListItem(combo.window, SelectedRow(combo, true) == 0 ? 1 : 0));
    EXPECT_EQ(GetControlOptionValue(context_, &combo), before);
}

// Two temporary windows show the same setting as the page's picture list, and each runs through
// the same steps: filled, refreshed, given another value, given a value with no row.
TEST_F(ListControls, PlainListsAndCombosFollowTheSettingAtRefresh) {
    ASSERT_NE(Open(kLayoutPage), nullptr);
    // The N-up layout's setting and options shown by a plain list box and a plain combo box.
    struct Case {
        uint16_t kind;
        const char16_t* windowClass;
        DWORD style;
        bool combo;
        bool selectedWhenFilled;
    };
    const Case cases[] = {
        {kKindListBox, WC_LISTBOXW, WS_CHILD | LBS_NOTIFY, false, false},
        {kKindComboBox, WC_COMBOBOXW, WS_CHILD | CBS_DROPDOWNLIST, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A copy of the record, so the page's own control is untouched. The setting pointer is
        // shared, however, so the writes below change the page's real setting.
        ControlRecord control = Control(kNupPictureList);
        control.kind = c.kind;
        // The copy carries the procedure saved for the page's own list. It is cleared so that the
        // new window is attached from a fresh state.
        control.previousWindowProc = 0;
        control.window = CreateWindowExW(0, c.windowClass, u"", c.style, 0, 0, 50, 50, page_->window, nullptr,
                                         nullptr, nullptr);
        AttachControl(context_, page_, &control);
        const std::vector<Row> rows = Rows(control, c.combo);
        ASSERT_GE(rows.size(), 2u);
        const int current = RowOf(rows, ReadItemOptionValue(context_, control.setting));
        // The current value must have a row, or the selection checks below would compare -1 with
        // -1 and prove nothing.
        ASSERT_NE(current, -1);
        // A list box shows its value only at its refresh.
        EXPECT_EQ(SelectedRow(control, c.combo), c.selectedWhenFilled ? current : -1);
        RefreshControl(context_, page_, &control);
        EXPECT_EQ(SelectedRow(control, c.combo), current);

        const int other = current == 0 ? 1 : 0;
        SetControlOptionValue(context_, &control, rows[other].data);
        RefreshControl(context_, page_, &control);
        EXPECT_EQ(SelectedRow(control, c.combo), other);
        // A value without a row shows no selection.
        WriteItemValue(context_, control.setting, 0x7FFE);
        RefreshControl(context_, page_, &control);
        EXPECT_EQ(SelectedRow(control, c.combo), -1);
        // Puts the shared setting back, because the next case needs its current value to have a
        // row again.
        SetControlOptionValue(context_, &control, rows[current].data);
        DestroyWindow(control.window);  // before its record goes
    }
}

// Differs from a plain combo in two ways: a refresh does nothing unless the setting is marked as
// changed, and a value without a row leaves the old selection in place.
TEST_F(ListControls, APictureComboFollowsOnlyAChangedSettingAndKeepsItsRowWithoutAMatch) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& combo = Control(kMediaCombo);
    ASSERT_NE(combo.setting, nullptr);
    const std::vector<Row> rows = Rows(combo, true);
    ASSERT_GE(rows.size(), 2u);
    const int shown = SelectedRow(combo, true);
    ASSERT_NE(shown, -1);
    const int other = shown == 0 ? 1 : 0;

    // Changes the setting without touching the window, so the combo still shows the old row until
    // a refresh moves it.
    SetControlOptionValue(context_, &combo, rows[other].data);
    combo.setting->state = 0;  // the layout cleared the change mark: nothing to show
    RefreshControl(context_, page_, &combo);
    EXPECT_EQ(SelectedRow(combo, true), shown);

    // The setting already holds this value; the call is repeated for the change mark that was
    // cleared above, which is what lets the refresh move the selection.
    SetControlOptionValue(context_, &combo, rows[other].data);  // marks it changed
    RefreshControl(context_, page_, &combo);
    EXPECT_EQ(SelectedRow(combo, true), other);

    WriteItemValue(context_, combo.setting, 0x7FFE);
    RefreshControl(context_, page_, &combo);
    // A plain combo would drop to -1 here, but this one stays on the row it showed last.
    EXPECT_EQ(SelectedRow(combo, true), other);
}

// The picture list must carry the same item data as a text list, since its selection is stored by
// that data.
TEST_F(ListControls, APictureListHoldsTheOptionsAndTheCurrentSelection) {
    ASSERT_NE(Open(kLayoutPage), nullptr);
    ControlRecord& list = Control(kNupPictureList);
    ASSERT_NE(list.setting, nullptr);
    const std::vector<Row> rows = Rows(list, false);
    const std::vector<LONG_PTR> options = ItemOptions(list);
    ASSERT_EQ(rows.size(), options.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].data, options[i]) << i;
    EXPECT_EQ(SelectedRow(list, false), RowOf(rows, ReadItemOptionValue(context_, list.setting)));

    const int other = SelectedRow(list, false) == 0 ? 1 : 0;
    ASSERT_TRUE(machine::ChooseListItem(list.window, other));
    EXPECT_EQ(GetControlOptionValue(context_, &list), rows[other].data);
}

// The selected row picks an entry of the kind data, and that entry's setting is toggled between 0
// and 1. A mouse release or a space does so, provided a row is selected and the list is not
// greyed.
TEST_F(ListControls, ACheckListRowTogglesItsOwnSettingOnlyWhenSelectedAndActive) {
    ASSERT_NE(Open(kLayoutPage), nullptr);
    const ControlRecord& box = Control(kDuplexAutoscaleBox);
    ASSERT_NE(box.setting, nullptr);
    // A check list over the N-up layouts whose rows toggle the check box's setting.
    uint16_t rowSettings[] = {box.setting->settingId, box.setting->settingId};
    ControlRecord list = Control(kNupPictureList);
    list.kind = kKindCheckList;
    list.kindData = rowSettings;
    list.previousWindowProc = 0;
    list.window = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD, 0, 0, 50, 50, page_->window, nullptr, nullptr, nullptr);
    AttachControl(context_, page_, &list);
    ASSERT_GE(SendMessageW(list.window, LB_GETCOUNT, 0, 0), 1);
    struct Case {
        int selectedRow;
        uint16_t state;
        UINT message;
        WPARAM wParam;
        bool toggles;
    };
    const Case cases[] = {
        {0, 0, WM_LBUTTONUP, 0, true},
        {0, 0, WM_CHAR, ' ', true},
        {0, 0, WM_CHAR, 'x', false},
        {-1, 0, WM_LBUTTONUP, 0, false},
        {0, kGreyed, WM_LBUTTONUP, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selectedRow << " " << c.message << " " << c.wParam);
        // A row of -1 clears the selection.
        SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(c.selectedRow), 0);
        list.state = c.state;
        // Read afresh for each case because the toggles add up: starting from 0, the mouse release
        // gives 1 and the space brings it back to 0.
        const LONG_PTR before = GetItemOptionValue(context_, box.setting->settingId);
        // The answer is 0 whether or not the setting was toggled, so it cannot be used to tell the
        // two apart.
        EXPECT_EQ(RunControlMessage(context_, page_, &list, c.message, c.wParam, 0), 0);
        const LONG_PTR after = GetItemOptionValue(context_, box.setting->settingId);
        // Any non-zero value toggles to 0, and 0 toggles to 1; the other cases must leave the
        // value as it was.
        EXPECT_EQ(after, c.toggles ? (before == 0 ? 1 : 0) : before);
    }
    DestroyWindow(list.window);  // before its record goes
}

// Draws single rows into a bitmap and reads back pixels. The third case is both selected and
// greyed and expects the greyed colour, so greying wins over the highlight.
TEST_F(ListControls, APictureListRowIsFilledWithTheColourOfItsState) {
    ASSERT_NE(Open(kLayoutPage), nullptr);
    ControlRecord& list = Control(kNupPictureList);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 60, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    struct Case {
        UINT action;
        UINT state;
        uint16_t controlState;
        ULONG_PTR data;
        COLORREF fill;  // CLR_INVALID: the row is left as it was
    };
    const Case cases[] = {
        {ODA_DRAWENTIRE, 0, 0, 39, GetSysColor(COLOR_WINDOW)},
        {ODA_SELECT, ODS_SELECTED, 0, 39, GetSysColor(COLOR_HIGHLIGHT)},
        {ODA_DRAWENTIRE, ODS_SELECTED, kGreyed, 39, GetSysColor(COLOR_BTNFACE)},
        {ODA_DRAWENTIRE, 0, 0, 0, CLR_INVALID},                             // no option
        {ODA_FOCUS, 0, 0, 39, CLR_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.state << " " << c.controlState << " " << c.data);
        const RECT all{0, 0, 60, 20};
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // Each case starts from black, so a row that is not filled reads as RGB(0, 0, 0) and
        // nothing remains from the case before.
        FillRect(dc, &all, black);
        list.state = c.controlState;
        // The last field is the row's item data, which is its option value; 0 stands for a row
        // without an option and is left undrawn.
        DRAWITEMSTRUCT item{ODT_LISTBOX, list.controlId, 0, c.action, c.state, list.window, dc, {0, 0, 60, 20}, c.data};
        // The message is answered with 1 even when nothing is drawn, as with a row that has no
        // option.
        EXPECT_EQ(DispatchControlMessage(context_, page_, &list, WM_DRAWITEM, list.controlId,
                                         reinterpret_cast<LPARAM>(&item)),
                  1);
        // (30, 10) is the middle of the 60 by 20 row, away from a frame on its edge, so it shows
        // the fill alone.
        EXPECT_EQ(GetPixel(dc, 30, 10), c.fill == CLR_INVALID ? RGB(0, 0, 0) : c.fill);
        // Only a focus action frames the row.
        EXPECT_EQ(GetPixel(dc, 0, 0), c.action == ODA_FOCUS ? RGB(255, 255, 255) : GetPixel(dc, 30, 10));
    }
    list.state = 0;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The lookup needs only a record with an id, so no page or window is made. It goes by control and
// option together: 39 has a picture on 2050 but none on 2041, and 40 has none on 2050. A result of
// 0 means there is none.
TEST(OptionPictures, OnlyTheListedOptionsOfTheirControlHaveAPictureAndAHint) {
    ControlRecord control{};
    control.controlId = 2050;
    struct Case {
        uint16_t controlId;
        uint16_t option;
        uint16_t picture;
        uint16_t hint;
    };
    const Case cases[] = {{2050, 39, 6500, 2600}, {2050, 27357, 6500, 2600}, {2050, 40, 0, 0}, {2041, 39, 0, 0}};
    for (const Case& c : cases) {
        control.controlId = c.controlId;
        for (uint16_t state : {0, 1}) {  // a greyed control has no other picture here
            control.state = state;
            EXPECT_EQ(FindOptionPicture(&control, c.option), c.picture) << c.controlId << " " << c.option;
        }
        EXPECT_EQ(FindOptionHint(&control, c.option), c.hint);
    }
}

}  // namespace
}  // namespace tavl
