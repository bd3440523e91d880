// The commands every file dialog's hook answers besides its OK and Cancel: the file-type list, the
// temporary-folder button and the spool check box.
#include <iterator>

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_access.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user32.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace file_dialog_commands {
namespace {

constexpr WORD kFileTypeList = 1136;
constexpr WORD kTemporaryFolderButton = 2887;
constexpr WORD kSpoolEverywhereCheck = 2897;
constexpr int kNameField = 1152;
constexpr uint16_t kSettingSpoolDirectoryAll = 1021;  // wdmSpoolDirectoryAll
constexpr WCHAR kTemporaryFolder[] = u"\\temp";

// The Windows folder's "temp" folder, or the Windows folder itself when it has none; empty when
// neither fits the dialogs' path limit.
void CopyTemporaryFolder(WCHAR* folder, size_t capacity) {
    folder[0] = 0;
    WCHAR windows[kMaxDialogPathChars + 1] = {};
    const UINT length = GetWindowsDirectoryW(windows, static_cast<UINT>(std::size(windows)));
    if (length == 0 || length > kMaxDialogPathChars) return;
    WCHAR temporary[kMaxDialogPathChars + 1] = {};
    if (JoinFolderAndName(windows, kTemporaryFolder + 1, temporary, std::size(temporary))) {
        const DWORD attributes = GetFileAttributesW(temporary);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            WideCopyN(folder, capacity, temporary);
            return;
        }
    }
    WideCopyN(folder, capacity, windows);
}

}  // namespace

bool RunFileDialogCommand(PrinterContext* context, HWND dialog, WPARAM wParam, UINT_PTR* answer) {
    switch (LOWORD(wParam)) {
        case kFileTypeList: {
            if (HIWORD(wParam) != CBN_SELCHANGE) return false;
            const PageRecord* page = FindPage(context, context->currentPageId);
            if (!page) return false;
            // The pattern in the name field makes the dialog list the page's files again.
            SetDlgItemTextW(dialog, kNameField, GetFileDialogPattern(page));
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            *answer = 1;
            return true;
        }
        case kTemporaryFolderButton: {
            WCHAR folder[kMaxDialogPathChars + 1] = {};
            CopyTemporaryFolder(folder, std::size(folder));
            SetDlgItemTextW(dialog, kNameField, folder);
            context->workArea->dialogAccepted = 0;
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // the dialog moves to the folder
            *answer = 1;
            return true;
        }
        case kSpoolEverywhereCheck: {
            const LRESULT checked = SendMessageW(GetDlgItem(dialog, kSpoolEverywhereCheck), BM_GETCHECK, 0, 0);
            SetItemValue(context, kSettingSpoolDirectoryAll, checked == BST_CHECKED ? 1 : 0);
            *answer = 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace file_dialog_commands

bool RunFileDialogCommand(PrinterContext* context, HWND dialog, WPARAM wParam, UINT_PTR* answer) {
    return file_dialog_commands::RunFileDialogCommand(context, dialog, wParam, answer);
}

}  // namespace tavl
