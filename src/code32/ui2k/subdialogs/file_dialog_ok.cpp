// The OK of every file dialog, answered by its hook: the typed name completed and checked by the
// page's kind (bitmaps, overlay names, settings files to save, test loads of settings files to
// open, the preset limit). A refused name keeps the dialog open with the user's choice.
#include <string>
#include <vector>

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "ui2k/pictures/picture_resources.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_names.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace file_dialog_ok {
namespace {

constexpr uint16_t kMultipleOpenPage = 4001;
constexpr int kNameField = 1152;
constexpr size_t kMaxCheckedPathChars = 258;
constexpr uint32_t kTestLoadMask = 4;              // several files: their preset part
constexpr uint32_t kSingleTestLoadMask = 0x20004;  // one file: the driver's section first
constexpr uint16_t kMessageNameRefused = 10024;
constexpr uint16_t kMessageAddSettingsExtension = 10025;
constexpr uint16_t kMessageOverwrite = 10026;
constexpr uint16_t kMessageFileUnusable = 10043;
constexpr uint16_t kMessageTooManyPresets = 10049;
constexpr uint16_t kMessageAddOverlayExtension = 10060;

// The hook's answers to OK: the dialog closes (or goes on with its own handling), or stays open.
constexpr UINT_PTR kClose = 0;
constexpr UINT_PTR kStay = 1;

bool HasWildcard(const std::u16string& name) { return name.find_first_of(u"*?") != std::u16string::npos; }

// Loads the file as a test between a push and a restoring pop of the device mode; whether it loaded.
// The file itself is only read.
bool TestLoad(PrinterContext* context, const WCHAR* path, uint32_t mask) {
    PushDevMode(context);
    context->workArea->loadStatus = 0;
    LoadSettingsFile(context->printer, path, mask, context);
    PopDevMode(context, true);
    return context->workArea->loadStatus == 0;
}

UINT_PTR Accept(PrinterContext* context) {
    context->workArea->dialogAccepted = 1;
    return kClose;
}

UINT_PTR Refuse(PrinterContext* context, HWND dialog, uint16_t textId) {
    WarnInDialog(context, dialog, textId);
    return kStay;
}

// Several names picked in the open dialog, separated by spaces: they may not take the preset list
// past its limit, and each must load.
UINT_PTR CheckSeveralSettingsFiles(PrinterContext* context, HWND dialog, const std::u16string& names) {
    std::vector<std::u16string> files;
    for (size_t at = 0; at < names.size();) {
        size_t end = names.find(u' ', at);
        if (end == std::u16string::npos) end = names.size();
        if (end > at) files.push_back(names.substr(at, end - at));
        at = end + 1;
    }
    if (static_cast<size_t>(GetPresetCount(context)) + files.size() > static_cast<size_t>(kPresetListLimit)) {
        return Refuse(context, dialog, kMessageTooManyPresets);
    }
    for (const std::u16string& name : files) {
        if (HasWildcard(name)) return kClose;  // the dialog filters its list
        const std::u16string path = CompleteDialogPath(name);
        if (path.empty() || path.size() > kMaxCheckedPathChars) return Refuse(context, dialog, kMessageNameRefused);
        if (!TestLoad(context, path.c_str(), kTestLoadMask)) return kStay;  // the load reported why
    }
    return Accept(context);
}

// The overlay file to be written: named, with the overlay extension, and not overwriting a file
// unless the user agrees.
UINT_PTR CheckOverlayToSave(PrinterContext* context, HWND dialog, const PageRecord* page, std::u16string path) {
    if (!HasPageExtension(page, path.c_str())) {
        if (!AskInDialog(context, dialog, kMessageAddOverlayExtension)) return kStay;
        path = WithExtension(path, GetFileDialogPattern(page) + 1);
        if (path.size() > kMaxCheckedPathChars) return Refuse(context, dialog, kMessageNameRefused);
        SetDlgItemTextW(dialog, kNameField, path.c_str());
    }
    if (PathExists(path) && !AskInDialog(context, dialog, kMessageOverwrite)) return kStay;
    return Accept(context);
}

// The settings file to be saved: the overwrite and extension questions, then the Save command.
UINT_PTR CheckSettingsFileToSave(PrinterContext* context, HWND dialog, const PageRecord* page, std::u16string path) {
    if (PathExists(path)) {
        if (!AskInDialog(context, dialog, kMessageOverwrite)) return kStay;
    } else if (!HasPageExtension(page, path.c_str())) {
        if (!AskInDialog(context, dialog, kMessageAddSettingsExtension)) return kStay;
        path = WithExtension(path, GetFileDialogPattern(page) + 1);
        if (path.size() > kMaxCheckedPathChars) return Refuse(context, dialog, kMessageNameRefused);
        SetDlgItemTextW(dialog, kNameField, path.c_str());
    }
    SetFileDialogCommand(kFileCommandSave);
    return kClose;  // the save follows; the dialog itself changes no setting
}

}  // namespace

UINT_PTR OnFileDialogOk(PrinterContext* context, HWND dialog) {
    const PageRecord* page = FindPage(context, context->currentPageId);
    const FileDialogKind* row = FindFileDialogKind(page);
    if (!row) return kClose;
    const std::u16string name = ReadNameField(dialog);
    if (HasWildcard(name)) return kClose;  // the dialog filters its list
    if (page->pageId == kMultipleOpenPage && name.find(u' ') != std::u16string::npos) {
        return CheckSeveralSettingsFiles(context, dialog, name);
    }
    if (name.empty()) {
        return row->kind == kPagePresetSave ? Refuse(context, dialog, kMessageNameRefused) : kClose;
    }
    std::u16string path = CompleteDialogPath(name, row->kind == kPageFileSave);
    if (path.empty() || path.size() > kMaxCheckedPathChars) return Refuse(context, dialog, kMessageNameRefused);
    if (PathIsFolder(path)) return kClose;  // the dialog moves to the folder
    const uint32_t command = GetFileDialogCommand();
    if (row->kind == kPageSettingsFileOpenSave && command == kFileCommandNone) {
        // OK before any button is the Save button, with its checks.
        SendMessageW(dialog, WM_COMMAND, kFileCommandSave, 0);
        return kStay;
    }
    if (!HasFileExtension(path)) {
        path += GetFileDialogPattern(page) + 1;
        if (path.size() > kMaxCheckedPathChars) return Refuse(context, dialog, kMessageNameRefused);
    }
    SetDlgItemTextW(dialog, kNameField, path.c_str());
    switch (row->kind) {
        case kPageFileRefer:
            return OpenBitmapFile(path.c_str()) ? Accept(context) : Refuse(context, dialog, kMessageFileUnusable);
        case kPagePresetSave:
            return CheckOverlayToSave(context, dialog, page, path);
        case kPagePresetRefer:
            if (!CanOpenFile(path.c_str())) return Refuse(context, dialog, kMessageFileUnusable);
            return HasPageExtension(page, path.c_str()) ? Accept(context) : Refuse(context, dialog, kMessageNameRefused);
        case kPageFileSave:
            return CheckSettingsFileToSave(context, dialog, page, path);
        default:
            break;
    }
    // One settings file to open, or the settings-file dialog after its Open or Delete button.
    if (command != kFileCommandSave && !TestLoad(context, path.c_str(), kSingleTestLoadMask)) {
        SetFileDialogCommand(kFileCommandNone);
        return kStay;  // the load reported why
    }
    return Accept(context);
}

}  // namespace file_dialog_ok

UINT_PTR OnFileDialogOk(PrinterContext* context, HWND dialog) { return file_dialog_ok::OnFileDialogOk(context, dialog); }

}  // namespace tavl
