// Headless Open and Save As dialogs: each is recorded and answered from the script a test or host
// set; without one the dialog is cancelled.
#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/dialogs/commdlg.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "dialogs/dialog_windows.h"
#include "windows/window_table.h"

namespace {

struct FileDialogState {
    std::mutex lock;
    std::deque<tavl::machine::FileDialogAnswer> answers;
    std::vector<tavl::machine::FileDialogRecord> shown;
};

FileDialogState& State() {
    static FileDialogState* state = new FileDialogState;  // outlives every static destructor
    return *state;
}

thread_local DWORD lastDialogError = 0;

std::u16string TextOf(LPCWSTR text) { return text ? std::u16string(text, tavl::WideLength(text)) : std::u16string(); }

// The filter's strings, up to the empty one that ends the list.
std::vector<std::u16string> FilterOf(LPCWSTR filter) {
    std::vector<std::u16string> strings;
    constexpr size_t kMaxFilterStrings = 256;
    for (LPCWSTR at = filter; at && *at && strings.size() < kMaxFilterStrings; at += strings.back().size() + 1) {
        strings.push_back(TextOf(at));
    }
    return strings;
}

tavl::machine::FileDialogAnswer NextAnswer(tavl::machine::FileDialogRecord record) {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    tavl::machine::FileDialogAnswer answer;
    if (!state.answers.empty()) {
        answer = std::move(state.answers.front());
        state.answers.pop_front();
    }
    state.shown.push_back(std::move(record));
    return answer;
}

void RecordResult(BOOL result) {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.shown.back().result = result;
}

BOOL Fail(DWORD error) {
    lastDialogError = error;
    return FALSE;
}

// Writes the chosen path and its offsets; false (with the size needed) when the buffer is short.
BOOL Deliver(OPENFILENAMEW& ofn, std::u16string path) {
    const size_t nameStart = path.find_last_of(u"\\/") == std::u16string::npos ? 0 : path.find_last_of(u"\\/") + 1;
    size_t dot = path.find_last_of(u'.');
    if ((dot == std::u16string::npos || dot < nameStart) && ofn.lpstrDefExt && *ofn.lpstrDefExt) {
        dot = path.size();
        path += u'.' + TextOf(ofn.lpstrDefExt);
    }
    if (path.size() + 1 > ofn.nMaxFile) {
        ofn.lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    std::copy(path.begin(), path.end(), ofn.lpstrFile);
    ofn.lpstrFile[path.size()] = 0;
    ofn.nFileOffset = static_cast<WORD>(nameStart);
    if (dot == std::u16string::npos || dot < nameStart) {
        ofn.nFileExtension = static_cast<WORD>(path.size());  // no extension: the terminating null
    } else {
        ofn.nFileExtension = dot + 1 == path.size() ? 0 : static_cast<WORD>(dot + 1);
    }
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const size_t count = std::min<size_t>(path.size() - nameStart, ofn.nMaxFileTitle - 1);
        std::copy_n(path.begin() + static_cast<std::ptrdiff_t>(nameStart), count, ofn.lpstrFileTitle);
        ofn.lpstrFileTitle[count] = 0;
    }
    lastDialogError = 0;
    return TRUE;
}

// The name field of the old-style dialog (and of a caller's template that replaces it).
constexpr int kNameField = 1152;
constexpr size_t kMaxNameChars = 0x7FFF;

// The dialog a hook without a template of its own sees: the name field, OK and Cancel.
tavl::platform::DialogTemplate StandardTemplate() {
    using tavl::platform::DialogItemTemplate;
    using tavl::platform::TemplateName;
    tavl::platform::DialogTemplate standard;
    standard.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    standard.cx = 280;
    standard.cy = 60;
    auto item = [](DWORD id, WORD classOrdinal, DWORD style, short x, short y, short cx) {
        DialogItemTemplate control;
        control.id = id;
        control.style = style | WS_VISIBLE | WS_TABSTOP;
        control.x = x;
        control.y = y;
        control.cx = cx;
        control.cy = 14;
        control.windowClass.kind = TemplateName::Kind::Ordinal;
        control.windowClass.ordinal = classOrdinal;
        return control;
    };
    constexpr WORD kButtonClass = 0x80;
    constexpr WORD kEditClass = 0x81;
    standard.items = {item(kNameField, kEditClass, WS_BORDER, 7, 7, 266),
                      item(IDOK, kButtonClass, BS_DEFPUSHBUTTON, 162, 36, 50),
                      item(IDCANCEL, kButtonClass, BS_PUSHBUTTON, 223, 36, 50)};
    return standard;
}

// The text of the dialog's name field.
std::u16string NameFieldText(HWND dialog) {
    HWND field = GetDlgItem(dialog, kNameField);
    if (!field) return {};
    const int length = GetWindowTextLengthW(field);
    if (length <= 0 || static_cast<size_t>(length) > kMaxNameChars) return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), length + 1)));
    return text;
}

bool HasWildcard(const std::u16string& name) { return name.find_first_of(u"*?") != std::u16string::npos; }

// Whether the name in the field is a folder (a full path, or a name inside the shown folder): OK
// then moves the dialog there instead of choosing it.
bool NamesFolder(const OPENFILENAMEW& ofn, const std::u16string& name) {
    if (name.empty()) return false;
    std::u16string path = name;
    if (name[0] != u'\\' && !(name.size() > 1 && name[1] == u':')) {
        std::u16string folder = TextOf(ofn.lpstrInitialDir);
        if (folder.empty()) return false;
        if (folder.back() != u'\\') folder += u'\\';
        path = folder + name;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What the name field shows for an answer: the path itself, or for a multiple selection (a folder
// and its names, NUL-separated) the names picked in the list, separated by spaces.
std::u16string ShownNames(const std::u16string& answer) {
    const size_t folderEnd = answer.find(u'\0');
    if (folderEnd == std::u16string::npos) return answer;
    std::u16string names;
    for (size_t at = folderEnd + 1; at < answer.size();) {
        size_t end = answer.find(u'\0', at);
        if (end == std::u16string::npos) end = answer.size();
        if (end > at) names += (names.empty() ? u"" : u" ") + answer.substr(at, end - at);
        at = end + 1;
    }
    return names;
}

// The structure of the hooked dialog the calling thread shows (the innermost, when a hook opens
// another).
thread_local OPENFILENAMEW* hookedDialog = nullptr;

// The dialog's own handling after the hook: every message goes to the hook first, which answers
// nonzero for a message it handled (so a hook refusing OK keeps the dialog open). OK closes with
// the name typed; an empty name does nothing, a name with wildcards only filters the list and a
// folder's name moves there, so the dialog stays. Cancel closes without a choice.
INT_PTR HookedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    OPENFILENAMEW* ofn = hookedDialog;
    if (!ofn) return FALSE;
    if (ofn->lpfnHook(dialog, message, wParam, lParam)) {
        return TRUE;
    }
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemTextW(dialog, kNameField, ofn->lpstrFile);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                const std::u16string name = NameFieldText(dialog);
                if (!name.empty() && !HasWildcard(name) && !NamesFolder(*ofn, name)) EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// An old-style dialog with the caller's hook (and template): the answer's name is typed into the
// name field and its button clicked; the hook sees every message first and may keep the dialog
// open. The dialog chooses only when it ends with OK.
BOOL RunHookedDialog(LPOPENFILENAMEW ofn, const tavl::machine::FileDialogAnswer& answer) {
    std::optional<tavl::platform::DialogTemplate> dialogTemplate;
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        dialogTemplate = tavl::platform::LoadDialogTemplate(ofn->hInstance, ofn->lpTemplateName);
        if (!dialogTemplate) return Fail(CDERR_FINDRESFAILURE);
    } else {
        dialogTemplate = StandardTemplate();
    }
    HWND ownerRoot = nullptr;
    if (ofn->hwndOwner) {
        tavl::platform::WindowTable& table = tavl::platform::WindowTable::Instance();
        auto guard = table.Lock();
        ownerRoot = tavl::platform::RootOf(table, ofn->hwndOwner);
    }
    OPENFILENAMEW* outer = hookedDialog;
    hookedDialog = ofn;
    HWND dialog = tavl::platform::MakeDialogFromTemplate(*dialogTemplate, ofn->hInstance, ofn->hwndOwner,
                                                        HookedDialogProc, reinterpret_cast<LPARAM>(ofn));
    if (!dialog) {
        hookedDialog = outer;
        return Fail(CDERR_INITIALIZATION);
    }
    // A multiple selection (a NUL-separated list) is picked in the list, not typed: the field shows
    // its names separated by spaces, and the whole list is chosen when the field still shows them at
    // the close.
    const std::u16string typed = ShownNames(answer.path);
    if (answer.chosen) {
        SetDlgItemTextW(dialog, kNameField, typed.c_str());
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, answer.button)));
    }
    std::u16string chosen;
    const INT_PTR result = tavl::platform::RunModalDialog(dialog, ownerRoot, [&] {
        chosen = NameFieldText(dialog);
    });
    hookedDialog = outer;
    if (result != IDOK || chosen.empty()) return Fail(0);
    return Deliver(*ofn, answer.chosen && chosen == typed ? answer.path : chosen);
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
    if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)) {
        return Fail(CDERR_STRUCTSIZE);
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
    const tavl::machine::FileDialogAnswer answer =
        NextAnswer({save, ofn->hwndOwner, TextOf(ofn->lpstrTitle), TextOf(ofn->lpstrInitialDir),
                    TextOf(ofn->lpstrDefExt), FilterOf(ofn->lpstrFilter), ofn->Flags, FALSE});
    // The longest path a dialog hands back fits a WORD offset.
    BOOL result = FALSE;
    if (answer.chosen && answer.path.size() > kMaxNameChars) {
        result = Fail(0);
    } else if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        result = RunHookedDialog(ofn, answer);
    } else {
        result = answer.chosen ? Deliver(*ofn, answer.path) : Fail(0);
    }
    RecordResult(result);
    return result;
}

}  // namespace

namespace tavl::machine {

void ScriptFileDialogAnswers(std::vector<FileDialogAnswer> answers) {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.assign(answers.begin(), answers.end());
}

std::vector<FileDialogRecord> RecordedFileDialogs() {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.shown;
}

void ClearFileDialogs() {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.clear();
    state.shown.clear();
}

}  // namespace tavl::machine

extern "C" {

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return lastDialogError; }

}  // extern "C"
