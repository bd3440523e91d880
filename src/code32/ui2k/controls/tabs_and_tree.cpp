// The tab control (kind 104), which shows the controls of its selected tab, and the settings tree
// (kind 105), which lists every page with its controls and their values.
#include <string>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/option_names.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/value_text_format.h"

namespace tavl {
namespace {

std::u16string Widened(const char* text) {
    std::u16string wide;
    for (; text && *text; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, const std::u16string& text, PrinterContext* context) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    insert.item.lParam = reinterpret_cast<LPARAM>(context);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// True when the page's control with this id is hidden by the page layout (its rule's hidden state).
bool IsHiddenByRule(PageRecord& page, uint16_t controlId) {
    for (const ControlRecord& each : ControlsOf(page)) {
        if (each.controlId == controlId) return (each.state & kControlWindowHiddenBits) != 0;
    }
    return false;
}

}  // namespace

void ShowTabPageControls(PageRecord* page, ControlRecord* control, int tab) {
    const auto* data = static_cast<const TabData*>(GetKindData(control, kKindDataTabs));
    if (!page || !page->window || !data || !data->tabs) return;
    const auto show = [&](int index, int command) {
        const TabEntry& entry = data->tabs[index];
        for (int16_t i = 0; entry.controlIds && i < entry.controlCount; ++i) {
            HWND window = GetDlgItem(page->window, entry.controlIds[i]);
            if (!window) continue;
            // A control the model's rules hide stays hidden on its own tab too.
            const bool hiddenByRule = command == SW_SHOW && IsHiddenByRule(*page, entry.controlIds[i]);
            ShowWindow(window, hiddenByRule ? SW_HIDE : command);
        }
    };
    for (int16_t index = 0; index < data->tabCount; ++index) {
        if (index != tab) show(index, SW_HIDE);
    }
    if (tab >= 0 && tab < data->tabCount) show(tab, SW_SHOW);
}

int InitTabControl(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control || !control->window) return 0;
    if (const auto* data = static_cast<const TabData*>(GetKindData(control, kKindDataTabs)); data && data->tabs) {
        for (int16_t index = 0; index < data->tabCount; ++index) {
            WCHAR caption[kWorkTextChars] = {};
            LoadDriverString(context, data->tabs[index].captionStringId, caption, kWorkTextChars, ExpandValue::No);
            TCITEMW tab{};
            tab.mask = TCIF_TEXT | TCIF_PARAM;
            tab.pszText = caption;
            tab.lParam = reinterpret_cast<LPARAM>(context);
            SendMessageW(control->window, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
        }
    }
    ShowTabPageControls(page, control, 0);
    return 0;
}

void ShowCurrentTabPages(PageRecord* page) {
    if (!page || !page->window) return;
    for (ControlRecord& each : ControlsOf(*page)) {
        if (each.kind != kKindTabControl || !each.window) continue;
        ShowTabPageControls(page, &each, static_cast<int>(SendMessageW(each.window, TCM_GETCURSEL, 0, 0)));
    }
}

int TabControlMessage(PrinterContext*, PageRecord* page, ControlRecord* control, UINT message, WPARAM,
                      LPARAM lParam) {
    if (!control || message != WM_NOTIFY) return 0;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->hwndFrom != control->window || header->code != TCN_SELCHANGE) return 0;
    ShowTabPageControls(page, control, static_cast<int>(SendMessageW(control->window, TCM_GETCURSEL, 0, 0)));
    return 0;
}

int FillSettingsTree(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->window || !context->pages || !context->pages->rows) return 0;
    SendMessageW(control->window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    for (int16_t i = 0; i < context->pages->count; ++i) {
        PageRecord& page = context->pages->rows[i];
        const HTREEITEM root = InsertTreeItem(control->window, TVI_ROOT, Widened(page.keyName), context);
        for (const ControlRecord& each : ControlsOf(page)) {
            const OptionKeyEntry* key = FindOptionKey(each.optionKey);
            const std::u16string text =
                key ? Widened(key->name) + FormatValueText(u"\uFF1A%d", GetControlOptionValue(context, &each))
                    : std::u16string(u"none");
            InsertTreeItem(control->window, root, text, context);
        }
    }
    return 0;
}

int SettingsTreeMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace tavl
