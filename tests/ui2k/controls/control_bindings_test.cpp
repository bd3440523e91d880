// The bindings a context's set-up makes (run-time flags, the preset value map, shared storage), the
// list refresh of open pages, and the reset of foreign window procedures.
#include <gtest/gtest.h>

#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/preset_list.h"
#include "platform/windows/commctrl.h"
#include "platform/dialogs/commdlg.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/page_fixture.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace {

// Each case works on the context that the page fixture supplies, calls a binding, refresh or reset
// function on it directly, and reads the outcome back from the records, the item values or the
// windows. The cases about flags, the value map and shared storage run InitControlBindings first,
// since that call makes the bindings they look at. The list cases open a page instead, because a
// refresh works on the windows of open pages, and the window-procedure cases build plain windows
// of their own. The two helpers return a record's whole flag word, so a case can compare it
// exactly or mask out one bit.
class ControlBindings : public test::OpenPage {
protected:
    // A missing control is reported with EXPECT_NE because the ASSERT macros return no value and
    // so can't be used in a function that returns one. The 0 returned then fails the mask checks
    // as well.
    uint32_t ControlFlags(uint16_t pageId, uint16_t controlId) {
        const ControlRecord* control = FindControl(context_, FindPage(context_, pageId), controlId);
        EXPECT_NE(control, nullptr) << controlId;
        return control ? control->flags : 0;
    }
    // The 0 returned for a missing row equals the flags expected of setting 37, so for that
    // setting only the EXPECT_NE tells an absent row from a row without flags.
    uint32_t SettingFlags(uint16_t id) {
        const SettingItem* row = FindSettingItem(context_, id);
        EXPECT_NE(row, nullptr) << id;
        return row ? row->flags : 0;
    }
};

TEST_F(ControlBindings, SettingsAndControlsGetTheirRunTimeFlags) {
    InitControlBindings(context_);
    struct SettingCase {
        uint16_t id;
        uint32_t flags;
    };
    // These are whole flag words, compared exactly, so an extra bit fails as much as a missing
    // one: 10062 must have the 0x30000 of the first three plus 0x100000, and 37 must have none.
    const SettingCase settings[] = {{7, 0x30000}, {8, 0x30000}, {58, 0x30000}, {96, 0x80000000}, {99, 0x80000000},
                                    {10062, 0x130000}, {37, 0}};
    for (const SettingCase& c : settings) EXPECT_EQ(SettingFlags(c.id), c.flags) << c.id;

    struct ControlCase {
        uint16_t page;
        uint16_t control;
        uint32_t mask;
    };
    // Here only the bits of the mask must be set; other flags the control carries are ignored.
    const ControlCase controls[] = {
        {1001, 2025, kControlSavePresetButton}, {1002, 2063, kControlNoArrowStep},
        {1003, 2084, kControlPictureOnlyList},   {1001, 2023, kControlPresetNameList},
    };
    for (const ControlCase& c : controls) EXPECT_EQ(ControlFlags(c.page, c.control) & c.mask, c.mask) << c.control;
    EXPECT_EQ(ControlFlags(1001, 2006), kControlPrintTypeList) << "the print-type list has exactly its flag";
    // Control 2064 is on the same page as 2063, which must have this flag, so setting it for the
    // whole page would fail here.
    EXPECT_EQ(ControlFlags(1002, 2064) & kControlNoArrowStep, 0u) << "copies step with the arrow keys";

    // A second set-up gives the same result.
    InitControlBindings(context_);
    // Both checks are exact, so a flag that a second run toggled off or added would show.
    EXPECT_EQ(ControlFlags(1001, 2006), kControlPrintTypeList);
    EXPECT_EQ(SettingFlags(7), 0x30000u);
}

TEST_F(ControlBindings, ThePresetNumberReadsThroughItsValueMap) {
    InitControlBindings(context_);
    SettingItem* preset = FindSettingItem(context_, 37);
    ASSERT_NE(preset, nullptr);
    // The pointers are compared, so the row must refer to the shared table itself; an equal copy
    // would fail.
    EXPECT_EQ(preset->valueMap, GetPresetValueMap());
    const struct {
        LONG_PTR stored;
        LONG_PTR option;
    } cases[] = {{-1, 118}, {0, 119}, {15, 134}};
    // In these cases the option is the stored number plus 119: -1 gives 118, 0 gives 119 and 15
    // gives 134. The number is written by id and read through the row, whose map does the
    // conversion.
    for (const auto& c : cases) {
        SetItemValue(context_, 37, c.stored);
        EXPECT_EQ(ReadItemOptionValue(context_, preset), c.option) << c.stored;
    }
}

TEST_F(ControlBindings, TheSharedSettingsReadAndWriteOneField) {
    InitControlBindings(context_);
    const struct {
        uint16_t follower;
        uint16_t leader;
    } pairs[] = {{870, 92}, {871, 94}, {872, 120}, {873, 121}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.follower);
        const LONG_PTR before = GetItemValue(context_, pair.leader);
        // Writing one more than the present value makes sure that the leader's old value can't
        // pass for the new one.
        SetItemValue(context_, pair.follower, before + 1);
        EXPECT_EQ(GetItemValue(context_, pair.leader), before + 1);
        // The second write goes the other way, from leader to follower, and also puts the original
        // value back: with 5 at the start, the pair goes to 6 and returns to 5.
        SetItemValue(context_, pair.leader, before);
        EXPECT_EQ(GetItemValue(context_, pair.follower), before);
    }
}

TEST_F(ControlBindings, OnlyListsOfOpenPagesAreRefilled) {
    ASSERT_NE(Open(1003), nullptr);
    HWND layouts = Control(2084).window;
    const LRESULT rows = SendMessageW(layouts, LB_GETCOUNT, 0, 0);
    // With no rows at the start, the count after the refresh would match even if nothing had been
    // refilled.
    ASSERT_GT(rows, 0);
    SendMessageW(layouts, LB_RESETCONTENT, 0, 0);
    RefreshLayoutTypeLists(context_);
    EXPECT_EQ(SendMessageW(layouts, LB_GETCOUNT, 0, 0), rows) << "refilled";

    // The Paper page is closed: its lists are left alone, and nothing breaks.
    ASSERT_EQ(FindPage(context_, 1002)->window, nullptr);
    // The calls from here on have no expectation of their own; they only have to return while the
    // page has no window.
    RefreshPaperSizeLists(context_);
    RefreshNoList(context_);
    const PageControlRef none[] = {{0, 0}};
    ReinitPageControls(context_, none);
}

TEST_F(ControlBindings, PresetListsKeepTheirValueWithinThePresetsThereAre) {
    ASSERT_NE(Open(1012), nullptr);
    ControlRecord* icons = FindControl(context_, page_, 2171);
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(icons->setting, nullptr);
    const int presets = GetPresetCount(context_);
    // Option 119 stands for preset 0, so 119 plus the count is one past the last. With three
    // presets, 119 to 121 are valid and 122 must fall back to 119.
    SetControlOptionValue(context_, icons, 119 + presets);
    RefreshPresetLists(context_);
    EXPECT_EQ(GetControlOptionValue(context_, icons), 119) << "past the last preset: preset 0";
    // With a single preset, the last one is preset 0, whose option is also the fallback, so the
    // check could not tell keeping from resetting.
    if (presets > 1) {
        SetControlOptionValue(context_, icons, 119 + presets - 1);
        RefreshPresetLists(context_);
        EXPECT_EQ(GetControlOptionValue(context_, icons), 119 + presets - 1) << "the last preset stays";
    }
}

// Serves as the procedure put in place of a control's own and as the class procedure of the test's
// windows. It passes everything to DefWindowProcW, so those windows can be created and destroyed
// normally, and its address is what the checks compare.
LRESULT ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(ControlBindings, ForeignProceduresAreResetOnlyWhileTheApplicationRuns) {
    HWND parent = CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    WNDCLASSEXW own{};
    own.cbSize = sizeof own;
    own.lpfnWndProc = ForeignProc;
    own.lpszClassName = u"PrivateClassOfTheTest";
    own.hInstance = reinterpret_cast<HINSTANCE>(0x1000);
    RegisterClassExW(&own);
    // This window has ForeignProc from its own class, not by replacement, and the instance passed
    // here matches the one the class was registered with.
    HWND privateChild = CreateWindowExW(0, u"PrivateClassOfTheTest", u"", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                        own.hInstance, nullptr);
    ASSERT_NE(privateChild, nullptr);
    // Read before the replacement below, as the reference for the last check on the button.
    const LONG_PTR buttonProc = GetWindowLongPtrW(button, GWLP_WNDPROC);
    const auto foreign = reinterpret_cast<LONG_PTR>(ForeignProc);
    SetWindowLongPtrW(button, GWLP_WNDPROC, foreign);

    ResetForeignWindowProcs(context_, parent);
    EXPECT_EQ(GetWindowLongPtrW(button, GWLP_WNDPROC), foreign) << "no such application runs";

    WNDCLASSEXW app{};
    app.cbSize = sizeof app;
    app.lpfnWndProc = ForeignProc;
    app.lpszClassName = u"CorelDRAW 9.0";
    RegisterClassExW(&app);
    // The application counts as running once a top-level window of this class exists; the same
    // reset call that did nothing above now takes effect.
    ASSERT_NE(CreateWindowExW(0, u"CorelDRAW 9.0", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    ResetForeignWindowProcs(context_, parent);
    EXPECT_EQ(GetWindowLongPtrW(button, GWLP_WNDPROC), buttonProc) << "the Button class's own procedure";
    EXPECT_EQ(GetWindowLongPtrW(privateChild, GWLP_WNDPROC), foreign) << "not a system class";
}

// The settings-file dialog, as the file dialog starts it, gives its children their own classes'
// procedures back while the application that replaces them runs.
TEST_F(ControlBindings, TheSettingsFileDialogResetsForeignProcedures) {
    WNDCLASSEXW app{};
    app.cbSize = sizeof app;
    app.lpfnWndProc = ForeignProc;
    app.lpszClassName = u"CorelDRAW 8.0";
    RegisterClassExW(&app);
    HWND application = CreateWindowExW(0, u"CorelDRAW 8.0", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(application, nullptr);
    HWND dialog = CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 10, 10, dialog, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    const LONG_PTR editProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForeignProc));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    // The hook receives the OPENFILENAMEW structure as the lParam of WM_INITDIALOG, and its
    // lCustData member carries the context to it.
    ofn.lCustData = reinterpret_cast<LPARAM>(context_);
    EXPECT_EQ(SettingsFileHookProc(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&ofn)), 1u);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), editProc);
    // Destroying the dialog also destroys its edit. The application window has to go separately,
    // as it has no parent, or a later search for that class would still find it.
    DestroyWindow(dialog);
    DestroyWindow(application);
}

}  // namespace
}  // namespace tavl
