// The page controls driven as a user drives them: keys typed into edits, arrow keys, scroll codes of
// spin bars and sliders, clicks on the slider's buttons and on repeat buttons, tabs and the settings
// tree; each result read back from the settings.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "common/availability/control_state.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_items.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/controls/controls_needs.h"

#include "common/feature_modules/feature_module_dispatch.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "platform/dialogs/prsht.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_picture_control.h"
#include "platform/windows/window_queue.h"
#include "support/loop_driven_clock.h"
#include "ui2k/controls/button_captions.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/control_input.h"
#include "ui2k/controls/page_control_ids.h"
#include "ui2k/controls/page_fixture.h"
#include "ui2k/controls/slider_controls.h"
#include "ui2k/controls/value_text_format.h"

namespace tavl {
namespace {

using test::kCopiesEdit;
using test::kHeaderTextEdit;
using test::kHeaderTextPage;
using test::kPaperPage;

constexpr uint16_t kScaleEdit = 2063;   // no arrow steps
constexpr uint16_t kCopiesSpin = 2066;
constexpr uint16_t kCopiesKey = 310;
constexpr uint16_t kBalancePage = 1015;
constexpr uint16_t kBrightnessSlider = 2244;
constexpr uint16_t kRedSlider = 2253;
constexpr uint16_t kLighterButton = 2259;  // steps the three balance sliders up

class ControlInput : public test::OpenPage {
protected:
    std::u16string Text(uint16_t id) {
        WCHAR text[64] = {};
        GetWindowTextW(Control(id).window, text, 64);
        return text;
    }
    // The window's own visible flag (the page itself is not shown).
    static bool Shown(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }
    LONG_PTR Value(uint16_t id) { return GetControlOptionValue(context_, &Control(id)); }
    void Type(uint16_t id, const char16_t* text) {
        for (const char16_t* c = text; *c; ++c) SendMessageW(Control(id).window, WM_CHAR, *c, 0);
    }
    // The sample model describes no range for the colour balance: its sliders take the one of the
    // number of copies (1 to 999) for these tests.
    void GiveCopiesRange(std::initializer_list<uint16_t> ids) {
        for (uint16_t id : ids) SetControlImageItem(context_, &Control(id), GetImageItemByKey(context_, kCopiesKey));
    }
    void Range(uint16_t id, int32_t* low, int32_t* high) {
        ASSERT_TRUE(NumericRangeOf(context_, Control(id), low, high)) << id;
    }
};

TEST_F(ControlInput, NumericEditsTakeDigitsAndStepWithTheArrowKeysInsideTheirRange) {
    InitControlBindings(context_);
    ASSERT_NE(Open(kPaperPage), nullptr);
    HWND copies = Control(kCopiesEdit).window;
    SetWindowTextW(copies, u"");
    Type(kCopiesEdit, u"2x-.a5");
    EXPECT_EQ(Text(kCopiesEdit), u"2.5") << "letters and the minus are dropped";
    SetWindowTextW(copies, u"");
    Type(kCopiesEdit, u"4");
    EXPECT_EQ(Value(kCopiesEdit), 4) << "stored while typing";

    int32_t low = 0, high = 0;
    Range(kCopiesEdit, &low, &high);
    SendMessageW(copies, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Value(kCopiesEdit), 5);
    SendMessageW(copies, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(copies, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Value(kCopiesEdit), 3);
    SetControlOptionValue(context_, &Control(kCopiesEdit), high);
    SendMessageW(copies, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Value(kCopiesEdit), high) << "at the maximum the key changes nothing";
    SetControlOptionValue(context_, &Control(kCopiesEdit), low);
    SendMessageW(copies, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Value(kCopiesEdit), low);

    const LONG_PTR scale = Value(kScaleEdit);
    SendMessageW(Control(kScaleEdit).window, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Value(kScaleEdit), scale) << "this edit does not step with the arrows";
}

TEST_F(ControlInput, LeavingANumericEditKeepsItsValueAndShowsItAgain) {
    ASSERT_NE(Open(kPaperPage), nullptr);
    HWND copies = Control(kCopiesEdit).window;
    SetFocus(copies);
    SendMessageW(copies, EM_SETSEL, 0, -1);
    Type(kCopiesEdit, u"7");
    SetFocus(Control(kCopiesSpin).window);
    EXPECT_EQ(Value(kCopiesEdit), 7);
    EXPECT_EQ(Control(kCopiesEdit).setting->state & 0x3, 1) << "marked changed, so the next refresh rewrites it";
    RefreshControl(context_, page_, &Control(kCopiesEdit));
    EXPECT_EQ(Text(kCopiesEdit), u"7");
}

TEST_F(ControlInput, TextEditsTakeWhatTheirSettingStoresInTheAnsiCodePage) {
    ASSERT_NE(Open(kHeaderTextPage), nullptr);
    ControlRecord& name = Control(kHeaderTextEdit);
    ASSERT_NE(name.setting, nullptr);
    // The setting holds 8 bytes: 7 characters and the terminator.
    name.setting->typeWord = (name.setting->typeWord & ~0xFFFFu) | 8u;
    SetWindowTextW(name.window, u"");
    Type(kHeaderTextEdit, u"abcdefgh");
    EXPECT_EQ(Text(kHeaderTextEdit), u"abcdefg") << "the eighth character is refused";
    SendMessageW(name.window, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(Text(kHeaderTextEdit), u"abcdef");
    // With a selection the typed character replaces it.
    SendMessageW(name.window, EM_SETSEL, 0, 2);
    Type(kHeaderTextEdit, u"Z");
    EXPECT_EQ(Text(kHeaderTextEdit), u"Zcdef");
}

TEST_F(ControlInput, SpinBarsStoreTheirPositionAndMarkTheSheetChanged) {
    ASSERT_NE(Open(kPaperPage), nullptr);
    HWND spin = Control(kCopiesSpin).window;
    int32_t low = 0, high = 0;
    Range(kCopiesEdit, &low, &high);
    SetControlOptionValue(context_, &Control(kCopiesEdit), 2);
    RefreshControl(context_, page_, &Control(kCopiesSpin));
    struct Case {
        int code;
        int thumb;
        LONG_PTR after;
    };
    const Case cases[] = {{SB_LINEUP, 0, 3}, {SB_LINEDOWN, 0, 2}, {SB_THUMBPOSITION, 9, 9}, {SB_PAGEDOWN, 0, low},
                          {SB_ENDSCROLL, 0, low}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SendMessageW(page_->window, WM_VSCROLL, MAKEWPARAM(c.code, c.thumb), reinterpret_cast<LPARAM>(spin));
        EXPECT_EQ(Value(kCopiesEdit), c.after);
    }
    SetControlOptionValue(context_, &Control(kCopiesEdit), high);
    RefreshControl(context_, page_, &Control(kCopiesSpin));
    SendMessageW(page_->window, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), reinterpret_cast<LPARAM>(spin));
    EXPECT_EQ(Value(kCopiesEdit), high) << "at the maximum the up arrow stores the maximum again";
}

TEST_F(ControlInput, SlidersStepByTheirStepsAndRefuseTheirButtonsAtTheEnds) {
    ASSERT_NE(Open(kBalancePage), nullptr);
    GiveCopiesRange({kBrightnessSlider});
    ControlRecord& slider = Control(kBrightnessSlider);
    ASSERT_NE(slider.setting, nullptr);
    int32_t low = 0, high = 0;
    Range(kBrightnessSlider, &low, &high);
    SetControlOptionValue(context_, &slider, low + 20);
    RefreshControl(context_, page_, &slider);
    const LPARAM bar = reinterpret_cast<LPARAM>(slider.window);
    SendMessageW(page_->window, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), bar);
    EXPECT_EQ(Value(kBrightnessSlider), low + 21);
    SendMessageW(page_->window, WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), bar);
    EXPECT_EQ(Value(kBrightnessSlider), low + 11) << "page step 10";

    // A press on the minus button at the minimum does nothing; elsewhere the bar tracks the press.
    SetControlOptionValue(context_, &slider, low);
    RefreshControl(context_, page_, &slider);
    SendMessageW(slider.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(Value(kBrightnessSlider), low);
    RECT client{};
    GetClientRect(slider.window, &client);
    PostMessageW(slider.window, WM_LBUTTONUP, 0, MAKELPARAM(client.right - 2, 2));
    SendMessageW(slider.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 2, 2));
    EXPECT_EQ(Value(kBrightnessSlider), low + 1) << "the plus button steps once, then the release ends it";
    EXPECT_EQ(GetCapture(), nullptr);
}

// The brightness slider's track picture (dark at its left end, 8 pixels high) is stretched over the
// whole track between the buttons: with the thumb at the right end, the track's left end is dark down
// to its bottom edge, and the track is drawn to the plus button, with no dot of the key colour.
TEST_F(ControlInput, ASlidersTrackPictureFillsTheTrack) {
    ASSERT_NE(Open(kBalancePage), nullptr);
    GiveCopiesRange({kBrightnessSlider});
    ControlRecord& slider = Control(kBrightnessSlider);
    int32_t low = 0, high = 0;
    Range(kBrightnessSlider, &low, &high);
    SetControlOptionValue(context_, &slider, high);
    RefreshControl(context_, page_, &slider);
    HBITMAP picture = machine::PaintWindowPicture(slider.window);
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT client{};
    GetClientRect(slider.window, &client);
    const int arrow = GetArrowWidth();
    ASSERT_GT(client.bottom, 12) << "taller than the picture";
    auto dark = [&](int x, int y) {
        const COLORREF pixel = GetPixel(dc, x, y);
        return GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 96;
    };
    EXPECT_TRUE(dark(arrow + 4, client.bottom / 2)) << "the picture reaches the track's middle row";
    EXPECT_TRUE(dark(arrow + 4, client.bottom - 4)) << "and its lower rows";
    // The track is drawn opaque, colours adjusted: the picture has no key-coloured part to show.
    constexpr COLORREF kKeyColour = 0x3300CC;
    int keyed = 0;
    for (int y = client.top; y < client.bottom; ++y) {
        for (int x = client.left; x < client.right; ++x) keyed += GetPixel(dc, x, y) == kKeyColour;
    }
    EXPECT_EQ(keyed, 0) << "pixels in the key colour";
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
}

// The gamma sliders, over their picture tracks, step by 1 a line and 4 a page.
TEST_F(ControlInput, GammaSlidersStepByOneAndFour) {
    constexpr uint16_t kGammaPage = 1026;
    constexpr uint16_t kGammaCyanSlider = 2570;
    ASSERT_NE(Open(kGammaPage), nullptr);
    GiveCopiesRange({kGammaCyanSlider});
    ControlRecord& slider = Control(kGammaCyanSlider);
    ASSERT_NE(slider.setting, nullptr);
    int32_t low = 0, high = 0;
    Range(kGammaCyanSlider, &low, &high);
    ASSERT_GE(high - low, 4);
    SetControlOptionValue(context_, &slider, low);
    RefreshControl(context_, page_, &slider);
    const LPARAM bar = reinterpret_cast<LPARAM>(slider.window);
    SendMessageW(page_->window, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), bar);
    EXPECT_EQ(Value(kGammaCyanSlider), low + 4) << "page step 4";
    SendMessageW(page_->window, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), bar);
    EXPECT_EQ(Value(kGammaCyanSlider), low + 3);
}

// A repeat button held down: one step at once, the next after 400 ms, then one every 100 ms until
// the release (a clock the loop itself moves on runs the timers, so the steps are exact).
TEST_F(ControlInput, ARepeatButtonStepsAtOnceThenEveryTenthOfASecondAfterADelay) {
    ASSERT_NE(Open(kBalancePage), nullptr);
    GiveCopiesRange({2253, 2255, 2257});
    ControlRecord& red = Control(kRedSlider);
    int32_t low = 0, high = 0;
    Range(kRedSlider, &low, &high);
    const struct {
        UINT hold;
        int steps;
    } holds[] = {{250, 1}, {390, 1}, {410, 2}, {950, 7}};
    static HWND s_button = nullptr;
    s_button = Control(kLighterButton).window;
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.hold);
        SetControlOptionValue(context_, &red, low);
        {
            const test::LoopDrivenClock clock;
            SetTimer(nullptr, 0, hold.hold, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                test::LoopDrivenClock::Stop();
                PostMessageW(s_button, WM_LBUTTONUP, 0, 0);
            });
            SendMessageW(s_button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            TakePaints();  // runs the loop until the release
        }
        EXPECT_EQ(Value(kRedSlider) - low, hold.steps);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(ControlInput, TheRepeatLoopEndsWhenItLosesTheCaptureOrTheThreadQuits) {
    ASSERT_NE(Open(kBalancePage), nullptr);
    GiveCopiesRange({2253, 2255, 2257});
    ControlRecord& red = Control(kRedSlider);
    int32_t low = 0, high = 0;
    Range(kRedSlider, &low, &high);
    SetControlOptionValue(context_, &red, low);
    HWND button = Control(kLighterButton).window;
    // Another window takes the capture while the loop runs.
    HWND other = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    {
        const test::LoopDrivenClock clock;
        SetTimer(other, 7, 10, nullptr);
        SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
            if (message == WM_TIMER) {
                KillTimer(window, 7);
                test::LoopDrivenClock::Stop();
                SetCapture(window);
            }
            return 0;
        }));
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        TakePaints();
    }
    EXPECT_EQ(GetCapture(), other);
    ReleaseCapture();

    // WM_QUIT ends it and is left for the thread's own loop.
    PostMessageW(button, kRepeatMessage, WM_LBUTTONDOWN, 0);
    PostQuitMessage(3);
    MSG start{};
    ASSERT_TRUE(PeekMessageW(&start, button, 0, 0, PM_REMOVE));
    DispatchMessageW(&start);
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_GE(Value(kRedSlider), low + 1);
}

TEST_F(ControlInput, ButtonsTabsAndTheSettingsTree) {
    EXPECT_EQ(FindButtonCaption(2007), 27003);
    EXPECT_EQ(FindButtonCaption(2556), 27010);
    EXPECT_EQ(FindButtonCaption(2024), 0);

    ASSERT_NE(Open(kPaperPage), nullptr);
    // A tab control with the two orientation buttons on two tabs.
    HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD, 0, 0, 100, 20, page_->window, nullptr, nullptr, nullptr);
    const uint16_t first[] = {2042};
    const uint16_t second[] = {2043};
    const TabEntry entries[] = {{27003, 1, first}, {27004, 1, second}};
    TabData data{kKindDataTabs, 2, entries};
    ControlRecord tab{};
    tab.kind = kKindTabControl;
    tab.kindData = &data;
    tab.window = tabs;
    ShowWindow(Control(2043).window, SW_SHOW);
    AttachControl(context_, page_, &tab);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_TRUE(Shown(Control(2042).window));
    EXPECT_FALSE(Shown(Control(2043).window)) << "even a control the layout had shown";
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    NMHDR change{tabs, 0, TCN_SELCHANGE};
    RunControlMessage(context_, page_, &tab, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
    EXPECT_FALSE(Shown(Control(2042).window));
    EXPECT_TRUE(Shown(Control(2043).window));

    // The settings tree lists every page and every control.
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD, 0, 0, 100, 100, page_->window, nullptr, nullptr, nullptr);
    ControlRecord settings{};
    settings.kind = kKindSettingsTree;
    settings.window = tree;
    AttachControl(context_, page_, &settings);
    LRESULT expected = 0;
    for (int16_t i = 0; i < context_->pages->count; ++i) expected += 1 + context_->pages->rows[i].controlCount;
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), expected);
    AttachControl(context_, page_, &settings);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), expected) << "filled afresh";
    // The records above live on this stack: their windows go first.
    DestroyWindow(tree);
    DestroyWindow(tabs);
}

// A utility button shows its title and description; a click runs its item (handled even without
// one); its owner draws it when asked, and answers WM_MEASUREITEM with its own size.
TEST_F(ControlInput, UtilityButtonsShowTheirTextsAndAnswerTheirOwner) {
    ASSERT_NE(Open(1004), nullptr);
    ControlRecord& status = Control(2101);
    const auto* data = static_cast<const UtilityButtonData*>(GetKindData(&status, kKindDataUtilityButton));
    ASSERT_NE(data, nullptr);
    WCHAR title[256] = {};
    LoadDriverString(context_, data->titleStringId, title, 256, ExpandValue::Yes);
    ASSERT_NE(title[0], 0);
    EXPECT_EQ(Text(2101).rfind(title, 0), 0u) << "the title, a space, the description";
    ControlRecord none{};
    none.kind = kKindPushButton;
    EXPECT_EQ(RunButtonItem(context_, page_, &none, 0, 0), 1) << "no item: nothing runs, but handled";
    MEASUREITEMSTRUCT measure{ODT_BUTTON, 2101, 0, 0, 0, 0};
    EXPECT_EQ(RunControlMessage(context_, page_, &status, WM_MEASUREITEM, 2101, reinterpret_cast<LPARAM>(&measure)), 1);
    RECT client{};
    GetClientRect(status.window, &client);
    EXPECT_EQ(measure.itemWidth, static_cast<UINT>(client.right));
    EXPECT_EQ(measure.itemHeight, static_cast<UINT>(client.bottom));
}

TEST(ValueTextFormat, OneIntegerConversionIsFilledInSafely) {
    const struct {
        const char16_t* format;
        int64_t value;
        const char16_t* text;
    } cases[] = {
        {u"%d copies", 3, u"3 copies"}, {u"%03d%%", 7, u"007%"},      {u"%+d", 5, u"+5"},
        {u"%-4d|", -2, u"-2  |"},       {u"%x", 255, u"ff"},          {u"%s %d", 1, u"%s 1"},
        {u"%d and %d", 4, u"4 and %d"}, {u"%ld", -9, u"-9"},          {u"50%", 1, u"50%"},
        {u"%999999d", 1, nullptr},
    };
    for (const auto& c : cases) {
        const std::u16string shown = FormatValueText(c.format, c.value);
        if (c.text) EXPECT_EQ(shown, c.text);
        else EXPECT_EQ(shown.size(), 64u) << "the width is bounded";
    }
}

}  // namespace
}  // namespace tavl
