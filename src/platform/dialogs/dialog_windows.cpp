// Dialogs from RT_DIALOG templates: CreateDialogParamW, DialogBoxParamW with its headless modal
// loop, EndDialog and the dialog class's procedure.
#include <cstring>
#include <deque>
#include <mutex>

#include "dialogs/dialog_units.h"
#include "dialogs/dialog_windows.h"
#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// The standard classes the item ordinals of a template stand for.
struct ItemClassRow {
    WORD ordinal;
    const char16_t* name;
};
constexpr ItemClassRow kItemClasses[] = {
    {0x0080, u"Button"},  {0x0081, u"Edit"},      {0x0082, u"Static"},
    {0x0083, u"ListBox"}, {0x0084, u"ScrollBar"}, {0x0085, u"ComboBox"},
};

// The class argument CreateWindowExW takes for a template's class field.
LPCWSTR ClassArgument(const TemplateName& name, LPCWSTR absent) {
    // A text class is returned as a pointer into name, so name must outlive the use of the result.
    switch (name.kind) {
        case TemplateName::Kind::None:
            return absent;
        case TemplateName::Kind::Text:
            return name.text.c_str();
        case TemplateName::Kind::Ordinal:
            for (const ItemClassRow& row : kItemClasses) {
                if (row.ordinal == name.ordinal) return row.name;
            }
            // An ordinal outside the table is passed on as a class atom, leaving CreateWindowExW
            // to accept or refuse it.
            return MAKEINTATOM(name.ordinal);
    }
    return absent;
}

// Messages whose result is the dialog procedure's own return value rather than DWLP_MSGRESULT.
constexpr UINT kDirectResultMessages[] = {
    0x002E,         // WM_VKEYTOITEM
    0x002F,         // WM_CHARTOITEM
    0x0037,         // WM_QUERYDRAGICON
    0x0039,         // WM_COMPAREITEM
    WM_INITDIALOG,
    0x0132, 0x0133, 0x0134, 0x0135, 0x0136, 0x0137, 0x0138,  // WM_CTLCOLOR...
};

bool HasDirectResult(UINT message) {
    for (UINT each : kDirectResultMessages) {
        if (each == message) return true;
    }
    return false;
}

// Reads a LONG_PTR of a dialog's extra bytes (lock held); 0 when the window has too few.
LONG_PTR DialogSlot(const Window& window, int index) {
    LONG_PTR value = 0;
    // The whole value has to fit: on a 64-bit build, index 8 needs at least 16 extra bytes. The
    // copy goes through memcpy because index is a byte offset into a byte buffer.
    if (window.extra.size() >= static_cast<size_t>(index) + sizeof value) {
        std::memcpy(&value, window.extra.data() + index, sizeof value);
    }
    return value;
}

// The process-wide queue of scripted actions. Its lock is separate from the window table's and
// covers just the queue, not the running of an action.
struct DialogScript {
    std::mutex lock;
    std::deque<machine::DialogAction> actions;
};
DialogScript& Script() {
    static DialogScript* script = new DialogScript;  // outlives every static destructor
    return *script;
}

// Takes the front action out under the lock and hands it over to run after the lock is released,
// so an action may itself script or clear actions without deadlock. An empty result tells the
// modal loop that the script has run out.
machine::DialogAction NextAction() {
    DialogScript& script = Script();
    std::lock_guard<std::mutex> guard(script.lock);
    if (script.actions.empty()) return nullptr;
    machine::DialogAction action = std::move(script.actions.front());
    script.actions.pop_front();
    return action;
}

// A window that no longer exists counts as ended; otherwise the modal loop would keep running for
// a dialog destroyed by its own procedure.
bool IsEnded(HWND dialog) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(dialog);
    return !record || record->dialogEnded;
}

// Reads the value EndDialog stored, which is lost with the record: a dialog destroyed before this
// call yields 0.
INT_PTR ResultOf(HWND dialog) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(dialog);
    return record ? record->dialogResult : 0;
}

// The first child that takes the focus: a visible, enabled WS_TABSTOP control.
HWND FirstTabStop(HWND dialog) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(dialog);
    if (!record) return nullptr;
    // Looks at direct children in their stored order, without descending into nested controls.
    for (HWND child : record->children) {
        Window* control = table.Find(child);
        const DWORD wanted = WS_TABSTOP | WS_VISIBLE;
        if (control && (control->style & wanted) == wanted && !(control->style & WS_DISABLED)) return child;
    }
    return nullptr;
}

}  // namespace

HWND MakeDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner,
                            DLGPROC dialogProc, LPARAM param) {
    // The template's coordinates are dialog units of its own font; the windows get pixels.
    const SIZE baseUnits = TemplateBaseUnits(dialogTemplate);
    const RECT frame = DialogUnitsToPixels(baseUnits, dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx,
                                           dialogTemplate.cy);
    // WS_VISIBLE is held back so the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run; callers show it afterwards.
    HWND dialog = CreateWindowExW(dialogTemplate.exStyle, ClassArgument(dialogTemplate.windowClass, WC_DIALOG),
                                  dialogTemplate.title.c_str(), dialogTemplate.style & ~WS_VISIBLE, frame.left,
                                  frame.top, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                                  instance, nullptr);
    if (!dialog) return nullptr;
    {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        Window* record = table.Find(dialog);
        if (!record) return nullptr;
        // The record is completed before any control is created or WM_INITDIALOG is sent:
        // DefDlgProcW finds the procedure in this slot, and the procedure may already call
        // MapDialogRect or EndDialog, which require isDialog. The scope releases the table lock
        // before messages start to flow.
        record->isDialog = true;
        record->baseUnits = baseUnits;
        // A dialog of a class of its own still keeps the dialog's data.
        if (record->extra.size() < DLGWINDOWEXTRA) record->extra.resize(DLGWINDOWEXTRA, 0);
        LONG_PTR procedure = reinterpret_cast<LONG_PTR>(dialogProc);
        std::memcpy(record->extra.data() + DWLP_DLGPROC, &procedure, sizeof procedure);
    }

    for (const DialogItemTemplate& item : dialogTemplate.items) {
        // A title given as an ordinal is not passed on; such a control starts with empty text.
        const std::u16string title =
            item.title.kind == TemplateName::Kind::Text ? item.title.text : std::u16string();
        const RECT at = DialogUnitsToPixels(baseUnits, item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowExW(
            item.exStyle | WS_EX_NOPARENTNOTIFY, ClassArgument(item.windowClass, nullptr), title.c_str(),
            item.style | WS_CHILD, at.left, at.top, at.right - at.left, at.bottom - at.top, dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
            item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
        if (!control && !(dialogTemplate.style & DS_NOFAILCREATE)) {
            // DestroyWindow may change the last error, so the error of the failed control is saved
            // and put back for the caller.
            const DWORD error = GetLastError();
            DestroyWindow(dialog);
            SetLastError(error);
            return nullptr;
        }
    }

    // A procedure answering TRUE lets the dialog manager give the focus to the control in wParam;
    // FALSE means the procedure placed the focus itself.
    HWND firstControl = FirstTabStop(dialog);
    const LRESULT focusDefault = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstControl), param);
    // The procedure may have destroyed the dialog during WM_INITDIALOG, in which case the caller
    // gets null rather than a dead handle.
    if (!IsWindow(dialog)) return nullptr;
    if (focusDefault && firstControl) SetFocus(firstControl);
    return dialog;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR templateName) {
    HRSRC resource = FindResourceW(instance, templateName, RT_DIALOG);
    if (!resource) return std::nullopt;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const DWORD size = SizeofResource(instance, resource);
    std::optional<DialogTemplate> parsed;
    if (bytes) parsed = ParseDialogTemplate(std::span<const BYTE>(bytes, size));
    // Covers both missing bytes and a template that does not parse. A failed FindResourceW has
    // returned earlier and keeps its own error.
    if (!parsed) SetLastError(ERROR_INVALID_DATA);
    return parsed;
}

namespace {

// Makes the dialog of a resource template, hidden; *templateStyle receives the template's style.
HWND MakeDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc, LPARAM param,
                DWORD* templateStyle) {
    std::optional<DialogTemplate> parsed = LoadDialogTemplate(instance, templateName);
    if (!parsed) return nullptr;
    *templateStyle = parsed->style;
    return MakeDialogFromTemplate(*parsed, instance, owner, dialogProc, param);
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, HWND ownerRoot, const std::function<void()>& beforeDestroy) {
    // An owner that was already disabled, for instance by an outer modal dialog, is left out here
    // and therefore not enabled at the end.
    const bool disableOwner = ownerRoot && IsWindowEnabled(ownerRoot);
    if (disableOwner) EnableWindow(ownerRoot, FALSE);
    // A procedure may call EndDialog while handling WM_INITDIALOG; such a dialog is never shown
    // and the loop below does not run.
    if (!IsEnded(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);

    // The loop of a machine without a user: posted messages first, then the scripted actions;
    // with nothing left, the dialog is cancelled as the Esc key would, and ended if it stays.
    bool cancelled = false;
    while (!IsEnded(dialog)) {
        // Each pass handles one thing and then tests for the end again. Posted messages are
        // drained before the next action, so an action sees the effects of what the previous one
        // posted.
        if (DeliverPostedMessage()) continue;
        if (tavl::machine::DialogAction action = NextAction()) {
            action(dialog);
            continue;
        }
        // Cancel is sent once. Messages or actions it gives rise to are still handled on later
        // passes; when nothing is left a second time, the dialog is ended by force with IDCANCEL,
        // so a procedure that ignores Cancel cannot keep the loop alive.
        if (!cancelled) {
            cancelled = true;
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            continue;
        }
        EndDialog(dialog, IDCANCEL);
    }
    // The result is read first because destroying the window removes its record. beforeDestroy
    // then runs while the controls can still be queried.
    const INT_PTR result = ResultOf(dialog);
    if (beforeDestroy) beforeDestroy();
    // The owner is enabled before the dialog is destroyed, since a disabled window cannot take the
    // activation when the dialog goes away.
    if (disableOwner && IsWindow(ownerRoot)) EnableWindow(ownerRoot, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace tavl::platform

namespace tavl::machine {

// Replaces whatever is still queued rather than adding to it; the actions are moved, not copied.
void ScriptDialogActions(std::vector<DialogAction> actions) {
    auto& script = tavl::platform::Script();
    std::lock_guard<std::mutex> guard(script.lock);
    script.actions.assign(std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end()));
}

void ClearDialogActions() {
    auto& script = tavl::platform::Script();
    std::lock_guard<std::mutex> guard(script.lock);
    script.actions.clear();
}

}  // namespace tavl::machine

extern "C" {

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM param) {
    DWORD style = 0;
    HWND dialog = tavl::platform::MakeDialog(instance, templateName, owner, dialogProc, param, &style);
    // A modeless dialog is shown only if its template asks for WS_VISIBLE, and not if the
    // procedure already ended it during WM_INITDIALOG.
    if (dialog && (style & WS_VISIBLE) && !tavl::platform::IsEnded(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM param) {
    using namespace tavl::platform;
    HWND ownerRoot = nullptr;
    if (owner) {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        // The owner may be a child window, but the modal loop disables a top-level one, so its
        // root is looked up before the dialog is made. An invalid owner returns 0, while a dialog
        // that cannot be made returns -1.
        ownerRoot = RootOf(table, owner);
        if (!ownerRoot) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    DWORD style = 0;
    HWND dialog = MakeDialog(instance, templateName, owner, dialogProc, param, &style);
    if (!dialog) return -1;
    return RunModalDialog(dialog, ownerRoot);
}

// Marks the dialog as ended, stores the result and hides the window without destroying it.
// RunModalDialog notices the mark on its next test and destroys the window; a modeless dialog
// stays hidden until its creator destroys it. A repeated call overwrites the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    using namespace tavl::platform;
    {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        Window* record = table.Find(dialog);
        if (!record || !record->isDialog) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        record->dialogEnded = true;
        record->dialogResult = result;
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavl::platform;
    DLGPROC procedure = nullptr;
    {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        Window* record = table.Find(dialog);
        if (!record) return 0;
        // The pointer is copied out and the lock released before the call, so the procedure runs
        // without the table locked.
        procedure = reinterpret_cast<DLGPROC>(DialogSlot(*record, DWLP_DLGPROC));
    }
    if (procedure) {
        INT_PTR handled = procedure(dialog, message, wParam, lParam);
        if (handled) {
            if (HasDirectResult(message)) return handled;
            WindowTable& table = WindowTable::Instance();
            auto guard = table.Lock();
            // The record is looked up afresh because the procedure may have destroyed the dialog.
            // For ordinary messages a nonzero return means just "handled", and the actual result
            // is what the procedure left in DWLP_MSGRESULT.
            Window* record = table.Find(dialog);
            return record ? DialogSlot(*record, DWLP_MSGRESULT) : 0;
        }
    }
    if (message == WM_CLOSE) {
        // As the Cancel button would: a disabled Cancel button closes nothing.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        // The command comes back through the window's procedure, so it is the dialog procedure
        // that decides whether to call EndDialog; closing by itself ends nothing.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    // Zero tells MakeDialogFromTemplate not to set the focus when the procedure left the message
    // unhandled.
    if (message == WM_INITDIALOG) return 0;
    return DefWindowProcW(dialog, message, wParam, lParam);
}

}  // extern "C"
