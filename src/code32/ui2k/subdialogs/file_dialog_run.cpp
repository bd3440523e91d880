// One file dialog from its page: shown (its hook checks the chosen file before it closes), then the
// button that closed it carried out (save, open or delete a settings file); and the hook itself.
#include <memory>
#include <string>
#include <vector>

#include "common/base/load_status.h"
#include "common/context/printer_context.h"
#include "common/resources/driver_messages.h"
#include "common/scenario/backup_folder.h"
#include "common/scenario/package_delete.h"
#include "common/scenario/scenario_export.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/settings_file_load_save.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "platform/windows/winhelp.h"
#include "ui2k/change/page_change.h"
#include "ui2k/colour_adjust/colour_adjust_module.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace {

constexpr uint16_t kSettingsFileSavePage = 4006;
constexpr uint16_t kSettingsFileButtonsPage = 4002;
constexpr size_t kBundleChars = 260;

// The package is built first, from a second copy of the settings saved into the backup folder. Its
// outcome doesn't stop the plain save to the chosen path that follows.
void SaveChosenFile(PrinterContext* context, const PageRecord* page, HWND owner, const WCHAR* path) {
    WCHAR bundle[kBundleChars] = {};
    if (CreateBackupFolder(path, bundle, context)) {
        // The export runs only once the settings are in the folder. If either step fails, the
        // folder's files are deleted, so no half-built bundle stays behind.
        if (!SaveSettingsFile(context->printer, bundle, 0x10000, context) ||
            !ExportScenarioPackage(path, bundle, context)) {
            DeleteFolderFiles(bundle);
        }
    }
    const BOOL saved = SaveSettingsFile(context->printer, path, 0, context);
    ClearItemChangeStates(context);
    // The transfer file is written only beside settings that were saved. A failed save is reported
    // on page 4006 alone; other pages stay silent.
    if (saved == TRUE) {
        WriteSettingsTransferFile(context->printer, path, 0, context);
        ClearItemChangeStates(context);
    } else if (page->pageId == kSettingsFileSavePage) {
        ShowSystemErrorMessage(context, GetLoadStatus(context), owner);
    }
}

void OpenChosenFile(PrinterContext* context, const WCHAR* path) {
    // The load comes first because the lists below are refreshed for the settings it brought in,
    // and the loaded hook runs after all of them.
    LoadSettingsFile(context->printer, path, 0, context);
    RefreshStampTypeList(context);
    RefreshLayoutTypeLists(context);
    RefreshSourceTrayList(context);
    RefreshPresetLists(context);
    RefreshPaperSizeLists(context);
    SettingsFileLoadedHook(context);
}

}  // namespace

// Gives 0 when the page is no file dialog, the work area is missing, or the dialog ended without a
// usable path; otherwise TRUE, whatever the save, open or delete achieved.
int RunFileDialogPage(PrinterContext* context, const PageRecord* page, HWND owner, HMODULE language) {
    const FileDialogKind* row = FindFileDialogKind(page);
    if (!row || !HasWorkArea(context)) return 0;
    // The structure points into the block's own buffers, so the block has to outlive the dialog;
    // it is freed when this function returns.
    auto block = std::make_unique<FileDialogBlock>();
    OPENFILENAMEW& ofn = block->ofn;
    ofn.lStructSize = sizeof(OPENFILENAMEW);
    ofn.hwndOwner = owner;
    ofn.hInstance = language;
    ofn.lpstrFilter = block->filter;
    // Filter indexes count from 1, and the filter holds a single pair.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = block->file;
    ofn.nMaxFile = kFileDialogTextChars;
    ofn.lpstrInitialDir = block->folder;
    ofn.lpstrTitle = block->title;
    // "*.tst" becomes "tst", since the default extension is given without a dot.
    ofn.lpstrDefExt = row->pattern + 2;  // without "*."
    // The hook picks the context up from here when the dialog is initialised.
    ofn.lCustData = reinterpret_cast<LPARAM>(context);
    ofn.lpfnHook = SettingsFileHookProc;
    ofn.lpTemplateName = MAKEINTRESOURCEW(page->pageId);
    PrepareFileDialog(context, page, block.get());
    // The command outlives a dialog in thread-local state. Without this reset, a dialog closed by
    // its plain OK would repeat the save, open or delete of the one before.
    SetFileDialogCommand(kFileCommandNone);
    context->workArea->dialogAccepted = 0;
    const BOOL shown = ShowFileDialog(context, page, block.get());
    // The hook stored a pointer into this block's folder buffer. It is cleared before either
    // return, as the block is freed then.
    SetShownFolder(nullptr);
    if (!shown) return FALSE;
    std::vector<std::u16string> files;
    // Reads the copy ShowFileDialog stored. Only the first file of a multiple selection is acted
    // on below.
    if (!SplitSelectedFiles(GetSelectedFilePath(), kFileDialogTextChars, &files)) return FALSE;
    const WCHAR* path = files.front().c_str();
    switch (GetFileDialogCommand()) {
        case kFileCommandSave:
            SaveChosenFile(context, page, owner, path);
            break;
        case kFileCommandOpen:
            OpenChosenFile(context, path);
            break;
        case kFileCommandDelete:
            // The package goes only after its settings file is really deleted, so a failed delete
            // leaves the pair together.
            if (DeleteFileW(path)) DeleteScenarioPackage(path);
            break;
        default:
            break;
    }
    return TRUE;
}

// A nonzero answer keeps the message from the dialog's own procedure, and 0 lets it through. That
// is how a refused name holds the dialog open.
UINT_PTR SettingsFileHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
            // WM_COMMAND carries no OPENFILENAMEW, so the context is kept in the dialog's user
            // slot for it.
            SetWindowLongPtrW(dialog, DWLP_USER, ofn ? ofn->lCustData : 0);
            SetShownFolder(ofn ? ofn->lpstrInitialDir : nullptr);
            ResetForeignWindowProcs(ofn ? reinterpret_cast<PrinterContext*>(ofn->lCustData) : nullptr, dialog);
            return 1;
        }
        case WM_HELP:
        case WM_CONTEXTMENU:
            return 1;
        case WM_COMMAND: {
            auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const WORD id = LOWORD(wParam);
            // Cancel is handled before any command handler can claim it, and the 0 lets the dialog
            // close itself.
            if (id == IDCANCEL) {
                ui::ResetItemDialogGuard(context, 0, 0, 0, 1);
                if (HasWorkArea(context)) context->workArea->dialogAccepted = 0;
                return 0;
            }
            if (!HasWorkArea(context)) return 0;
            // A command claimed here ends with its own answer, and the OK and button checks below
            // are skipped.
            if (UINT_PTR answer = 0; RunFileDialogCommand(context, dialog, wParam, &answer)) return answer;
            if (id == IDOK) return OnFileDialogOk(context, dialog);
            const bool settingsFileButton = id == kFileCommandSave || id == kFileCommandOpen || id == kFileCommandDelete;
            // These ids count as buttons only on page 4002. An accepted button sends IDOK to the
            // dialog, which comes back through this hook and takes the OK branch above.
            if (settingsFileButton && context->currentPageId == kSettingsFileButtonsPage) {
                return OnSettingsFileButton(context, dialog, id);
            }
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace tavl
