// PropertySheetW: the sheet dialog (tabs, OK, Cancel, Apply, Help), its pages made on first view,
// and the PSN_ notifications and PSM_ messages between them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "dialogs/dialog_windows.h"
#include "platform/windows/commctrl.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "dialogs/property_sheet_pages.h"
#include "dialogs/sheet_button_texts.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Layout of the sheet in dialog units.
constexpr short kMargin = 7;
constexpr short kTabHeader = 14;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
constexpr short kDefaultPageWidth = 212;
constexpr short kDefaultPageHeight = 188;

struct SheetPage {
    HPROPSHEETPAGE handle = nullptr;
    HWND window = nullptr;
    std::optional<DialogTemplate> pageTemplate;
};

struct SheetState : ControlState {
    std::vector<SheetPage> pages;
    int current = -1;
    HWND tabs = nullptr;
    bool applied = false;
    INT_PTR restart = 0;
    std::vector<HWND> changed;  // pages that reported PSM_CHANGED
    short pageX = 0, pageY = 0;
};

// What PropertySheetW hands the sheet's WM_INITDIALOG.
struct SheetSetup {
    std::vector<SheetPage> pages;
    UINT startPage = 0;
};

// The sheet's state; runs f with the lock held.
template <typename F>
auto WithSheet(HWND sheet, F&& f) {
    return WithWindow(sheet, [&](Window& record) { return f(ControlStateOf<SheetState>(record)); });
}

// Answers a message of the sheet's dialog procedure through DWLP_MSGRESULT.
INT_PTR Answer(HWND sheet, LRESULT value) {
    SetWindowLongPtrW(sheet, DWLP_MSGRESULT, value);
    return TRUE;
}

LRESULT NotifyPage(HWND sheet, HWND page, UINT code, LPARAM lParam) {
    if (!page) return 0;
    PSHNOTIFY notification{{sheet, 0, code}, lParam};
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
}

std::vector<HWND> MadePages(HWND sheet) {
    return WithSheet(sheet, [](SheetState& state) {
        std::vector<HWND> made;
        for (const SheetPage& page : state.pages) {
            if (page.window) made.push_back(page.window);
        }
        return made;
    });
}

HWND CurrentPage(HWND sheet) {
    return WithSheet(sheet, [](SheetState& state) {
        return state.current >= 0 ? state.pages[static_cast<size_t>(state.current)].window : nullptr;
    });
}

// A page's window as the sheet shows it: a visible child at the page position, without the
// template's frame.
DialogTemplate PageWindowTemplate(DialogTemplate pageTemplate, short x, short y) {
    constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_DISABLED |
                                   WS_VISIBLE;
    pageTemplate.style = (pageTemplate.style & ~kFrameStyles) | WS_CHILD | DS_CONTROL;
    pageTemplate.exStyle |= WS_EX_CONTROLPARENT;
    pageTemplate.x = x;
    pageTemplate.y = y;
    return pageTemplate;
}

// Makes the page's dialog when it is first shown; false when its callback or template refuses.
bool MakePage(HWND sheet, size_t index) {
    struct Pending {
        HPROPSHEETPAGE handle = nullptr;
        std::optional<DialogTemplate> pageTemplate;
        short x = 0, y = 0;
        bool made = false;
    };
    Pending pending = WithSheet(sheet, [&](SheetState& state) {
        const SheetPage& page = state.pages[index];
        return Pending{page.handle, page.pageTemplate, state.pageX, state.pageY, page.window != nullptr};
    });
    if (pending.made) return true;
    PropertySheetPage* page = FindPropertySheetPage(pending.handle);
    if (!page || !pending.pageTemplate || !page->Callback(PSPCB_CREATE)) return false;
    PROPSHEETPAGEW& description = page->Description();
    HWND window = MakeDialogFromTemplate(PageWindowTemplate(*pending.pageTemplate, pending.x, pending.y),
                                         description.hInstance, sheet, description.pfnDlgProc,
                                         reinterpret_cast<LPARAM>(&description));
    if (!window) return false;
    WithSheet(sheet, [&](SheetState& state) {
        state.pages[index].window = window;
        return true;
    });
    return true;
}

// Shows page index after the current one agreed to leave (PSN_KILLACTIVE answered 0); false when
// it did not, or the page cannot be made.
bool ShowPage(HWND sheet, int index, bool askCurrent) {
    HWND current = CurrentPage(sheet);
    const int count = WithSheet(sheet, [](SheetState& state) { return static_cast<int>(state.pages.size()); });
    if (index < 0 || index >= count) return false;
    if (askCurrent && current && NotifyPage(sheet, current, PSN_KILLACTIVE, 0)) return false;
    if (!MakePage(sheet, static_cast<size_t>(index))) return false;
    HWND tabs = WithSheet(sheet, [&](SheetState& state) {
        state.current = index;
        return state.tabs;
    });
    HWND shown = CurrentPage(sheet);
    if (current && current != shown) ShowWindow(current, SW_HIDE);
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowWindow(shown, SW_SHOWNA);
    NotifyPage(sheet, shown, PSN_SETACTIVE, 0);
    return true;
}

int IndexOfPage(HWND sheet, HWND window) {
    return WithSheet(sheet, [&](SheetState& state) {
        for (size_t i = 0; i < state.pages.size(); ++i) {
            if (state.pages[i].window == window) return static_cast<int>(i);
        }
        return -1;
    });
}

void EnableApply(HWND sheet, bool enable) {
    if (HWND apply = GetDlgItem(sheet, ID_APPLY_NOW)) EnableWindow(apply, enable ? TRUE : FALSE);
}

// OK (ok true) or Apply: the current page must agree to leave, then every page made applies.
bool ApplyPages(HWND sheet, bool ok) {
    if (HWND current = CurrentPage(sheet); current && NotifyPage(sheet, current, PSN_KILLACTIVE, 0)) return false;
    for (HWND page : MadePages(sheet)) {
        const LRESULT answer = NotifyPage(sheet, page, PSN_APPLY, ok ? TRUE : FALSE);
        if (answer == PSNRET_INVALID) ShowPage(sheet, IndexOfPage(sheet, page), false);
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
    }
    WithSheet(sheet, [](SheetState& state) {
        state.applied = true;
        state.changed.clear();
        return true;
    });
    EnableApply(sheet, false);
    return true;
}

void CancelSheet(HWND sheet) {
    if (HWND current = CurrentPage(sheet); current && NotifyPage(sheet, current, PSN_QUERYCANCEL, 0)) return;
    for (HWND page : MadePages(sheet)) NotifyPage(sheet, page, PSN_RESET, 0);
    EndDialog(sheet, 0);
}

INT_PTR OnCommand(HWND sheet, WORD id) {
    switch (id) {
        case IDOK:
            if (ApplyPages(sheet, true)) EndDialog(sheet, 1);
            return TRUE;
        case ID_APPLY_NOW:
            ApplyPages(sheet, false);
            return TRUE;
        case IDCANCEL:
            CancelSheet(sheet);
            return TRUE;
        case IDHELP:
            NotifyPage(sheet, CurrentPage(sheet), PSN_HELP, 0);
            return TRUE;
    }
    return FALSE;
}

INT_PTR OnTabNotify(HWND sheet, const NMHDR& header) {
    if (header.code == TCN_SELCHANGING) {
        HWND current = CurrentPage(sheet);
        return Answer(sheet, current && NotifyPage(sheet, current, PSN_KILLACTIVE, 0) ? TRUE : FALSE);
    }
    if (header.code == TCN_SELCHANGE) {
        ShowPage(sheet, static_cast<int>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0)), false);
        return TRUE;
    }
    return FALSE;
}

INT_PTR OnChanged(HWND sheet, HWND page, bool changed) {
    const bool any = WithSheet(sheet, [&](SheetState& state) {
        std::erase(state.changed, page);
        if (changed) state.changed.push_back(page);
        return !state.changed.empty();
    });
    EnableApply(sheet, any);
    return TRUE;
}

INT_PTR OnQuerySiblings(HWND sheet, WPARAM wParam, LPARAM lParam) {
    for (HWND page : MadePages(sheet)) {
        if (LRESULT answer = SendMessageW(page, PSM_QUERYSIBLINGS, wParam, lParam)) return Answer(sheet, answer);
    }
    return Answer(sheet, 0);
}

int PageIndexOf(HWND sheet, WPARAM index, LPARAM handle) {
    if (!handle) return static_cast<int>(index);
    return WithSheet(sheet, [&](SheetState& state) {
        for (size_t i = 0; i < state.pages.size(); ++i) {
            if (state.pages[i].handle == reinterpret_cast<HPROPSHEETPAGE>(handle)) return static_cast<int>(i);
        }
        return -1;
    });
}

// The title of a page's tab: its own (PSP_USETITLE) or its template's caption.
std::u16string TabTitle(const SheetPage& page) {
    PropertySheetPage* object = FindPropertySheetPage(page.handle);
    if (object && (object->Description().dwFlags & PSP_USETITLE) && object->Description().pszTitle &&
        !IS_INTRESOURCE(object->Description().pszTitle)) {
        return object->Description().pszTitle;
    }
    return page.pageTemplate ? page.pageTemplate->title : std::u16string();
}

INT_PTR OnInitDialog(HWND sheet, SheetSetup& setup) {
    HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
    WithSheet(sheet, [&](SheetState& state) {
        state.pages = std::move(setup.pages);
        state.tabs = tabs;
        state.pageX = kMargin + 4;
        state.pageY = kMargin + kTabHeader + 4;
        return true;
    });
    const std::vector<SheetPage> pages = WithSheet(sheet, [](SheetState& state) { return state.pages; });
    for (size_t i = 0; i < pages.size(); ++i) {
        std::u16string title = TabTitle(pages[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    const UINT start = setup.startPage < pages.size() ? setup.startPage : 0;
    if (!ShowPage(sheet, static_cast<int>(start), false)) ShowPage(sheet, 0, false);
    return FALSE;
}

INT_PTR SheetProcedure(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(sheet, *reinterpret_cast<SheetSetup*>(lParam));
        case WM_COMMAND:
            return OnCommand(sheet, LOWORD(wParam));
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            return header.idFrom == IDC_PROPSHEET_TABCONTROL ? OnTabNotify(sheet, header) : FALSE;
        }
        case PSM_CHANGED:
            return OnChanged(sheet, reinterpret_cast<HWND>(wParam), true);
        case PSM_UNCHANGED:
            return OnChanged(sheet, reinterpret_cast<HWND>(wParam), false);
        case PSM_SETCURSEL:
            return Answer(sheet, ShowPage(sheet, PageIndexOf(sheet, wParam, lParam), true) ? TRUE : FALSE);
        case PSM_APPLY:
            return Answer(sheet, ApplyPages(sheet, false) ? TRUE : FALSE);
        case PSM_PRESSBUTTON: {
            constexpr WORD kButtonIds[] = {0, 0, 0, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
            if (wParam < std::size(kButtonIds) && kButtonIds[wParam]) {
                PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(kButtonIds[wParam], BN_CLICKED), 0);
            }
            return Answer(sheet, 0);
        }
        case PSM_QUERYSIBLINGS:
            return OnQuerySiblings(sheet, wParam, lParam);
        case PSM_RESTARTWINDOWS:
        case PSM_REBOOTSYSTEM:
            WithSheet(sheet, [&](SheetState& state) {
                state.restart |= message == PSM_REBOOTSYSTEM ? ID_PSREBOOTSYSTEM : ID_PSRESTARTWINDOWS;
                return true;
            });
            return Answer(sheet, 0);
        case PSM_CANCELTOCLOSE:
            // After a change that cannot be undone: OK reads "Close" and Cancel is disabled.
            SetDlgItemTextW(sheet, IDOK, SheetButtonTextsForUser().close);
            EnableWindow(GetDlgItem(sheet, IDCANCEL), FALSE);
            return Answer(sheet, 0);
        case PSM_GETCURRENTPAGEHWND:
            return Answer(sheet, reinterpret_cast<LRESULT>(CurrentPage(sheet)));
        case PSM_GETTABCONTROL:
            return Answer(sheet, reinterpret_cast<LRESULT>(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL)));
        case WM_DESTROY: {
            const std::vector<SheetPage> pages = WithSheet(sheet, [](SheetState& state) { return state.pages; });
            for (const SheetPage& page : pages) ReleasePropertySheetPage(page.handle);
            return FALSE;
        }
    }
    return FALSE;
}

DialogItemTemplate Item(const char16_t* className, const char16_t* text, DWORD id, DWORD style, short x, short y,
                        short cx, short cy) {
    DialogItemTemplate item;
    item.windowClass = {TemplateName::Kind::Text, 0, className};
    item.title = {TemplateName::Kind::Text, 0, text};
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

// The sheet's own template: a tab control around the largest page, and the buttons below it.
DialogTemplate SheetTemplate(const PROPSHEETHEADERW& header, const std::vector<SheetPage>& pages) {
    short pageWidth = 0, pageHeight = 0;
    for (const SheetPage& page : pages) {
        if (!page.pageTemplate) continue;
        pageWidth = std::max(pageWidth, page.pageTemplate->cx);
        pageHeight = std::max(pageHeight, page.pageTemplate->cy);
    }
    if (pageWidth == 0) pageWidth = kDefaultPageWidth;
    if (pageHeight == 0) pageHeight = kDefaultPageHeight;

    DialogTemplate sheet;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    sheet.exStyle = WS_EX_CONTROLPARENT;
    sheet.title = header.pszCaption && !IS_INTRESOURCE(header.pszCaption) ? header.pszCaption : u"";
    if (header.dwFlags & PSH_PROPTITLE) sheet.title = u"Properties for " + sheet.title;
    sheet.hasFont = true;
    sheet.pointSize = 8;
    sheet.typeface = u"MS Shell Dlg";
    const short tabWidth = static_cast<short>(pageWidth + 8);
    const short tabHeight = static_cast<short>(pageHeight + kTabHeader + 8);
    sheet.items.push_back(Item(WC_TABCONTROLW, u"", IDC_PROPSHEET_TABCONTROL, WS_TABSTOP, kMargin, kMargin, tabWidth,
                               tabHeight));
    struct ButtonRow {
        const char16_t* text;
        DWORD id;
        DWORD style;
        bool shown;
    };
    const SheetButtonTexts& texts = SheetButtonTextsForUser();
    const ButtonRow buttons[] = {
        {texts.ok, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
        {texts.cancel, IDCANCEL, WS_TABSTOP, true},
        {texts.apply, ID_APPLY_NOW, WS_TABSTOP | WS_DISABLED, !(header.dwFlags & PSH_NOAPPLYNOW)},
        {texts.help, IDHELP, WS_TABSTOP, (header.dwFlags & PSH_HASHELP) != 0},
    };
    const short buttonY = static_cast<short>(kMargin + tabHeight + kMargin);
    short right = static_cast<short>(kMargin + tabWidth);
    int shown = 0;
    for (const ButtonRow& button : buttons) shown += button.shown ? 1 : 0;
    short x = static_cast<short>(right - shown * kButtonWidth - (shown - 1) * kButtonGap);
    for (const ButtonRow& button : buttons) {
        if (!button.shown) continue;
        sheet.items.push_back(Item(u"Button", button.text, button.id, button.style, x, buttonY, kButtonWidth,
                                   kButtonHeight));
        x = static_cast<short>(x + kButtonWidth + kButtonGap);
    }
    sheet.cx = static_cast<short>(tabWidth + 2 * kMargin);
    sheet.cy = static_cast<short>(buttonY + kButtonHeight + kMargin);
    return sheet;
}

// The header's pages as page objects the sheet owns (made from PROPSHEETPAGEW rows when
// PSH_PROPSHEETPAGE is set); false when one is missing or cannot be made.
bool CollectPages(const PROPSHEETHEADERW& header, std::vector<SheetPage>& pages) {
    constexpr UINT kMaxPages = 100;  // MAXPROPPAGES
    if (header.nPages > kMaxPages || (header.nPages && !header.ppsp)) return false;
    for (UINT i = 0; i < header.nPages; ++i) {
        HPROPSHEETPAGE handle = nullptr;
        if (header.dwFlags & PSH_PROPSHEETPAGE) {
            const auto* row = reinterpret_cast<const PROPSHEETPAGEW*>(reinterpret_cast<const BYTE*>(header.ppsp) +
                                                                    static_cast<size_t>(i) * header.ppsp->dwSize);
            handle = CreatePropertySheetPageW(row);
        } else {
            handle = FindPropertySheetPage(header.phpage[i]) ? header.phpage[i] : nullptr;
        }
        if (!handle) return false;
        SheetPage page;
        page.handle = handle;
        PROPSHEETPAGEW& description = FindPropertySheetPage(handle)->Description();
        page.pageTemplate = LoadDialogTemplate(description.hInstance, description.pszTemplate);
        pages.push_back(std::move(page));
    }
    return true;
}

}  // namespace
}  // namespace tavl::platform

extern "C" INT_PTR PropertySheetW(const PROPSHEETHEADERW* header) {
    using namespace tavl::platform;
    if (!header || header->dwSize < sizeof(PROPSHEETHEADERW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    SheetSetup setup;
    if (!CollectPages(*header, setup.pages)) {
        for (const SheetPage& page : setup.pages) ReleasePropertySheetPage(page.handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    setup.startPage = (header->dwFlags & PSH_USEPSTARTPAGE) ? 0 : header->nStartPage;
    const DialogTemplate sheetTemplate = SheetTemplate(*header, setup.pages);
    std::vector<SheetPage> owned = setup.pages;
    HWND sheet = MakeDialogFromTemplate(sheetTemplate, header->hInstance, header->hwndParent, SheetProcedure,
                                        reinterpret_cast<LPARAM>(&setup));
    if (!sheet) {
        for (const SheetPage& page : owned) ReleasePropertySheetPage(page.handle);
        return -1;
    }
    if (header->dwFlags & PSH_MODELESS) {
        ShowWindow(sheet, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(sheet);
    }
    HWND ownerRoot = nullptr;
    if (header->hwndParent) {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        ownerRoot = RootOf(table, header->hwndParent);
    }
    // The outcome is read before the loop destroys the sheet.
    INT_PTR outcome = 0;
    RunModalDialog(sheet, ownerRoot, [&] {
        outcome = WithSheet(sheet, [](SheetState& state) { return state.applied ? (state.restart ? state.restart : 1) : 0; });
    });
    return outcome;
}
