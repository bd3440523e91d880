// The Save, Open and Delete buttons of the settings-file dialog: the name in the dialog's name field
// completed to a full path and checked before the button may close the dialog.
#include <string>

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/resources/driver_messages.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace settings_file_buttons {
namespace {

constexpr int kNameField = 1152;
constexpr size_t kMaxCheckedPathChars = 258;
constexpr uint16_t kMessageReadOnly = 374;
constexpr uint16_t kMessageListedFile = 375;
constexpr uint16_t kMessageOpenMissing = 10023;
constexpr uint16_t kMessageNameRefused = 10024;
constexpr uint16_t kMessageAddSettingsExtension = 10025;
constexpr uint16_t kMessageOverwrite = 10026;
constexpr uint16_t kMessageDeleteMissing = 10027;
constexpr uint16_t kMessageDeleteAsk = 10028;

// The answers of the hook: 1 keeps the message from the dialog (it stays open).
constexpr UINT_PTR kStay = 1;

void Warn(PrinterContext* context, HWND dialog, uint16_t textId) {
    ShowMessageById(context, dialog, textId, MB_ICONWARNING, MB_OK);
}
bool AskOk(PrinterContext* context, HWND dialog, uint16_t textId) {
    return ShowMessageById(context, dialog, textId, MB_ICONWARNING, MB_OKCANCEL) == IDOK;
}

std::u16string NameField(HWND dialog) {
    WCHAR name[kFileDialogTextChars] = {};
    GetDlgItemTextW(dialog, kNameField, name, static_cast<int>(kFileDialogTextChars));
    return name;
}

// A name that starts with a backslash or a drive is taken as it is; any other is joined to the
// folder the dialog shows. Empty when the path would pass the dialogs' limit.
std::u16string CompletePath(const std::u16string& name) {
    if (name.front() == u'\\' || (name.size() > 1 && name[1] == u':')) return name;
    WCHAR path[kMaxDialogPathChars + 1] = {};
    const WCHAR* folder = GetShownFolder();
    if (!folder || !JoinFolderAndName(folder, name.c_str(), path, kMaxDialogPathChars + 1)) return {};
    return path;
}

bool HasExtension(const std::u16string& path) {
    const size_t dot = path.find_last_of(u'.');
    const size_t slash = path.find_last_of(u'\\');
    return dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
}

// The name with the settings extension in place of its own.
std::u16string WithSettingsExtension(const std::u16string& path, const WCHAR* extension) {
    return (HasExtension(path) ? path.substr(0, path.find_last_of(u'.')) : path) + extension;
}

bool FileExists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace
}  // namespace settings_file_buttons

UINT_PTR OnSettingsFileButton(PrinterContext* context, HWND dialog, WORD button) {
    using namespace settings_file_buttons;
    const PageRecord* page = FindPage(context, context->currentPageId);
    if (!page) return 0;
    const WCHAR* extension = GetFileDialogPattern(page) + 1;  // ".tst"
    const std::u16string name = NameField(dialog);
    if (name.find_first_of(u"*?") != std::u16string::npos) {
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // the dialog filters its list
        return 0;
    }
    if (name.empty()) {
        if (button == kFileCommandSave) Warn(context, dialog, kMessageNameRefused);
        return kStay;
    }
    std::u16string path = CompletePath(name);
    if (path.empty() || path.size() > kMaxCheckedPathChars) {
        Warn(context, dialog, kMessageNameRefused);
        return kStay;
    }
    if (!HasExtension(path)) path += extension;
    const bool exists = FileExists(path.c_str());
    if (!exists && button == kFileCommandDelete) {
        Warn(context, dialog, kMessageDeleteMissing);
        return kStay;
    }
    if (!exists && button == kFileCommandOpen) {
        Warn(context, dialog, kMessageOpenMissing);
        return kStay;
    }
    if (!HasPageExtension(page, path.c_str())) {
        if (!AskOk(context, dialog, kMessageAddSettingsExtension)) return kStay;
        path = WithSettingsExtension(path, extension);
        if (path.size() > kMaxCheckedPathChars) {
            Warn(context, dialog, kMessageNameRefused);
            return kStay;
        }
    }
    if (exists) {
        if (!IsSettingsFileWritable(context, path.c_str())) {
            Warn(context, dialog, kMessageReadOnly);
            return kStay;
        }
        if (button == kFileCommandSave && !AskOk(context, dialog, kMessageOverwrite)) return kStay;
        if (button == kFileCommandDelete && IsListedSettingsFile(context, path.c_str())) {
            Warn(context, dialog, kMessageListedFile);
            return kStay;
        }
    }
    if (button == kFileCommandDelete && !AskOk(context, dialog, kMessageDeleteAsk)) return kStay;
    SetDlgItemTextW(dialog, kNameField, path.c_str());
    SetFileDialogCommand(button);
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // the dialog closes through its OK
    return kStay;
}

}  // namespace tavl
