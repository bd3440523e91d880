// One file dialog from its page: shown, the chosen file checked as the dialog's OK does, then the
// button that closed it carried out (save, open or delete a settings file).
#include <memory>
#include <string>
#include <vector>

#include "common/base/load_status.h"
#include "common/context/printer_context.h"
#include "common/resources/driver_messages.h"
#include "common/scenario/backup_folder.h"
#include "common/scenario/package_delete.h"
#include "common/scenario/scenario_export.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/settings_file_load_save.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "platform/windows/winhelp.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pictures/picture_resources.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace {

constexpr uint16_t kSettingsFileSavePage = 4006;
constexpr uint16_t kSettingsFileButtonsPage = 4002;
constexpr uint32_t kTestLoadMask = 4;            // several files: their preset part
constexpr uint32_t kSingleTestLoadMask = 0x20004;  // one file: the driver's section first
constexpr uint16_t kMessageNameRefused = 10024;
constexpr uint16_t kMessageAddSettingsExtension = 10025;
constexpr uint16_t kMessageOverwrite = 10026;
constexpr uint16_t kMessageFileUnusable = 10043;
constexpr uint16_t kMessageTooManyPresets = 10049;
constexpr uint16_t kMessageAddOverlayExtension = 10060;
constexpr size_t kBundleChars = 260;
constexpr int kNameFieldId = 1152;

bool FileExists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool Warn(PrinterContext* context, HWND owner, uint16_t textId) {
    ShowMessageById(context, owner, textId, MB_ICONWARNING, MB_OK);
    return false;
}
bool AskOk(PrinterContext* context, HWND owner, uint16_t textId) {
    return ShowMessageById(context, owner, textId, MB_ICONWARNING, MB_OKCANCEL) == IDOK;
}

// Loads the file as a test between a push and a restoring pop of the device mode; whether it loaded.
bool TestLoad(PrinterContext* context, const WCHAR* path, uint32_t mask) {
    PushDevMode(context);
    context->workArea->loadStatus = 0;
    LoadSettingsFile(context->printer, path, mask, context);
    PopDevMode(context, true);
    return context->workArea->loadStatus == 0;
}

void SaveChosenFile(PrinterContext* context, const PageRecord* page, HWND owner, const WCHAR* path) {
    WCHAR bundle[kBundleChars] = {};
    if (CreateBackupFolder(path, bundle, context)) {
        if (!SaveSettingsFile(context->printer, bundle, 0x10000, context) ||
            !ExportScenarioPackage(path, bundle, context)) {
            DeleteFolderFiles(bundle);
        }
    }
    const BOOL saved = SaveSettingsFile(context->printer, path, 0, context);
    ClearItemChangeStates(context);
    if (saved == TRUE) {
        WriteSettingsTransferFile(context->printer, path, 0, context);
        ClearItemChangeStates(context);
    } else if (page->pageId == kSettingsFileSavePage) {
        ShowSystemErrorMessage(context, GetLoadStatus(context), owner);
    }
}

void OpenChosenFile(PrinterContext* context, const WCHAR* path) {
    LoadSettingsFile(context->printer, path, 0, context);
    RefreshStampTypeList(context);
    RefreshLayoutTypeLists(context);
    RefreshSourceTrayList(context);
    RefreshPresetLists(context);
    RefreshPaperSizeLists(context);
}

}  // namespace

bool CheckChosenFiles(PrinterContext* context, const PageRecord* page, HWND owner,
                       const std::vector<std::u16string>& files) {
    const FileDialogKind& row = *FindFileDialogKind(page);
    const WCHAR* path = files.front().c_str();
    switch (row.kind) {
        case kPageFileOpen:
            if (files.size() > 1 &&
                static_cast<size_t>(GetPresetCount(context)) + files.size() > static_cast<size_t>(kPresetListLimit)) {
                return Warn(context, owner, kMessageTooManyPresets);
            }
            for (const std::u16string& file : files) {
                if (!TestLoad(context, file.c_str(), files.size() > 1 ? kTestLoadMask : kSingleTestLoadMask)) return false;
            }
            break;
        case kPageFileRefer:
            if (!OpenBitmapFile(path)) return Warn(context, owner, kMessageFileUnusable);
            break;
        case kPagePresetSave:
            if (!HasPageExtension(page, path) && !AskOk(context, owner, kMessageAddOverlayExtension)) return false;
            if (FileExists(path) && !AskOk(context, owner, kMessageOverwrite)) return false;
            break;
        case kPagePresetRefer:
            if (!CanOpenFile(path)) return Warn(context, owner, kMessageFileUnusable);
            if (!HasPageExtension(page, path)) return Warn(context, owner, kMessageNameRefused);
            break;
        case kPageFileSave:
            if (FileExists(path)) {
                if (!AskOk(context, owner, kMessageOverwrite)) return false;
            } else if (!HasPageExtension(page, path) && !AskOk(context, owner, kMessageAddSettingsExtension)) {
                return false;
            }
            SetFileDialogCommand(kFileCommandSave);
            return true;  // the save follows; the dialog itself changes no setting
        default:
            break;
    }
    context->workArea->dialogAccepted = 1;
    return true;
}

int RunFileDialogPage(PrinterContext* context, const PageRecord* page, HWND owner, HMODULE language) {
    const FileDialogKind* row = FindFileDialogKind(page);
    if (!row || !HasWorkArea(context)) return 0;
    auto block = std::make_unique<FileDialogBlock>();
    OPENFILENAMEW& ofn = block->ofn;
    ofn.lStructSize = sizeof(OPENFILENAMEW);
    ofn.hwndOwner = owner;
    ofn.hInstance = language;
    ofn.lpstrFilter = block->filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = block->file;
    ofn.nMaxFile = kFileDialogTextChars;
    ofn.lpstrInitialDir = block->folder;
    ofn.lpstrTitle = block->title;
    ofn.lpstrDefExt = row->pattern + 2;  // without "*."
    ofn.lCustData = reinterpret_cast<LPARAM>(context);
    ofn.lpfnHook = SettingsFileHookProc;
    ofn.lpTemplateName = MAKEINTRESOURCEW(page->pageId);
    PrepareFileDialog(context, page, block.get());
    SetFileDialogCommand(kFileCommandNone);
    context->workArea->dialogAccepted = 0;
    const BOOL shown = ShowFileDialog(context, page, block.get());
    SetShownFolder(nullptr);
    if (!shown) return FALSE;
    std::vector<std::u16string> files;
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
            if (DeleteFileW(path)) DeleteScenarioPackage(path);
            break;
        default:
            break;
    }
    return TRUE;
}

namespace {

// OK of the settings-file dialog. Before a button chose (Enter in the name field) OK is the Save
// button; after Open or Delete the file must load before the dialog closes.
UINT_PTR OnSettingsFileOk(PrinterContext* context, HWND dialog) {
    WCHAR name[kFileDialogTextChars] = {};
    GetDlgItemTextW(dialog, kNameFieldId, name, static_cast<int>(kFileDialogTextChars));
    const std::u16string typed(name);
    if (typed.find_first_of(u"*?") != std::u16string::npos) return 0;  // the dialog filters
    const uint32_t command = GetFileDialogCommand();
    if (command == kFileCommandNone) {
        SendMessageW(dialog, WM_COMMAND, kFileCommandSave, 0);
        return 1;
    }
    if (command != kFileCommandSave && !TestLoad(context, name, kSingleTestLoadMask)) {
        SetFileDialogCommand(kFileCommandNone);
        return 1;
    }
    context->workArea->dialogAccepted = 1;
    return 0;
}

}  // namespace

UINT_PTR SettingsFileHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, ofn ? ofn->lCustData : 0);
            SetShownFolder(ofn ? ofn->lpstrInitialDir : nullptr);
            return 1;
        }
        case WM_HELP:
        case WM_CONTEXTMENU:
            return 1;
        case WM_COMMAND: {
            auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const WORD id = LOWORD(wParam);
            if (id == IDCANCEL) {
                ui::ResetItemDialogGuard(context, 0, 0, 0, 1);
                if (HasWorkArea(context)) context->workArea->dialogAccepted = 0;
                return 0;
            }
            if (!HasWorkArea(context)) return 0;
            if (UINT_PTR answer = 0; RunFileDialogCommand(context, dialog, wParam, &answer)) return answer;
            if (context->currentPageId != kSettingsFileButtonsPage) return 0;
            if (id == kFileCommandSave || id == kFileCommandOpen || id == kFileCommandDelete) {
                return OnSettingsFileButton(context, dialog, id);
            }
            if (id == IDOK) return OnSettingsFileOk(context, dialog);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace tavl
