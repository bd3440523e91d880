// The Save, Open and Delete buttons of the settings-file dialog: the name in the dialog's name field
// completed to a full path and checked before the button may close the dialog.
#include <string>

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings_files/user_list_files.h"
#include "platform/windows/user32.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_names.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace settings_file_buttons {
namespace {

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

}  // namespace
}  // namespace settings_file_buttons

UINT_PTR OnSettingsFileButton(PrinterContext* context, HWND dialog, WORD button) {
    using namespace settings_file_buttons;
    const PageRecord* page = FindPage(context, context->currentPageId);
    if (!page) return 0;
    const WCHAR* extension = GetFileDialogPattern(page) + 1;  // ".tst"
    const std::u16string name = ReadNameField(dialog);
    if (name.find_first_of(u"*?") != std::u16string::npos) {
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // the dialog filters its list
        return 0;
    }
    if (name.empty()) {
        if (button == kFileCommandSave) WarnInDialog(context, dialog, kMessageNameRefused);
        return kStay;
    }
    std::u16string path = CompleteDialogPath(name);
    if (path.empty() || path.size() > kMaxCheckedPathChars) {
        WarnInDialog(context, dialog, kMessageNameRefused);
        return kStay;
    }
    if (!HasFileExtension(path)) path += extension;
    const bool exists = PathExists(path);
    if (!exists && button == kFileCommandDelete) {
        WarnInDialog(context, dialog, kMessageDeleteMissing);
        return kStay;
    }
    if (!exists && button == kFileCommandOpen) {
        WarnInDialog(context, dialog, kMessageOpenMissing);
        return kStay;
    }
    if (!HasPageExtension(page, path.c_str())) {
        if (!AskInDialog(context, dialog, kMessageAddSettingsExtension)) return kStay;
        path = WithExtension(path, extension);
        if (path.size() > kMaxCheckedPathChars) {
            WarnInDialog(context, dialog, kMessageNameRefused);
            return kStay;
        }
    }
    if (exists) {
        if (!IsSettingsFileWritable(context, path.c_str())) {
            WarnInDialog(context, dialog, kMessageReadOnly);
            return kStay;
        }
        if (button == kFileCommandSave && !AskInDialog(context, dialog, kMessageOverwrite)) return kStay;
        if (button == kFileCommandDelete && IsListedSettingsFile(context, path.c_str())) {
            WarnInDialog(context, dialog, kMessageListedFile);
            return kStay;
        }
    }
    if (button == kFileCommandDelete && !AskInDialog(context, dialog, kMessageDeleteAsk)) return kStay;
    SetDlgItemTextW(dialog, 1152, path.c_str());  // the name field
    SetFileDialogCommand(button);
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // the dialog closes through its OK
    return kStay;
}

}  // namespace tavl
