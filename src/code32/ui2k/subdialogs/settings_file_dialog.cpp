// The file dialogs of the pages: prepared from the page's kind, shown, and the chosen path handed
// to the page's control or setting, the remembered folder and the caller.
#include "ui2k/subdialogs/settings_file_dialog.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "common/context/printer_context.h"
#include "common/files/user_profile.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"

namespace tavl {
namespace {

constexpr uint16_t kMultipleOpenPage = 4001;
constexpr uint16_t kOverlaySavePage = 4004;
constexpr DWORD kMultipleOpenFlags = OFN_NOLONGNAMES | OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                                     OFN_HIDEREADONLY;
// OFN_EXPLORER is absent, so the template replaces the whole dialog and the hook gets the dialog's
// own handle. The IDOK that the buttons send to that handle depends on this.
constexpr DWORD kFileDialogFlags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
constexpr int kCsidlPersonal = 5;
constexpr size_t kFolderChars = 260;

// Carries the result of one dialog from the hook and ShowFileDialog to the caller. It is kept per
// thread, so dialogs on different threads don't overwrite each other's choice.
struct FileDialogState {
    uint32_t command = kFileCommandNone;
    WCHAR selectedPath[kFileDialogTextChars] = {};
    WORD fileOffset = 0;
    // Borrowed, not owned: it points into the running dialog's block and has to be reset before
    // that block is freed.
    const WCHAR* shownFolder = nullptr;
};

FileDialogState& State() {
    thread_local FileDialogState state;
    return state;
}

// The documents folder from Windows Vista on, else the system directory.
void CopyDefaultFolder(WCHAR* folder) {
    folder[0] = 0;
    if (IsWindowsVistaOrLater() && QueryShellFolderPath(folder, kCsidlPersonal)) return;
    const UINT length = GetSystemDirectoryW(folder, static_cast<UINT>(kFolderChars));
    // On success the length excludes the NUL; with too small a buffer it is the size needed. So
    // 260 or more means nothing usable was written, and the folder is left empty.
    if (length == 0 || length >= kFolderChars) folder[0] = 0;
}

// The path the page's control or setting holds now; empty for kinds that start from none.
void ReadCurrentPath(PrinterContext* context, const FileDialogKind& row, WCHAR* path, size_t capacity) {
    path[0] = 0;
    if (row.pathControl) {
        GetControlItemText(context, row.pathControl, path, capacity);
    } else if (row.pathSetting) {
        GetItemText(context, FindSettingItem(context, row.pathSetting), path, capacity);
    }
}

// description NUL pattern NUL NUL, cut to fit.
void BuildFilter(PrinterContext* context, const FileDialogKind& row, WCHAR* filter) {
    // Zeroing the whole buffer supplies the NULs that end the pattern and the list; nothing below
    // writes them.
    std::fill_n(filter, kFileDialogTextChars, WCHAR{0});
    const size_t patternChars = WideLength(row.pattern);
    const size_t room = kFileDialogTextChars - patternChars - 3;  // three NULs
    LoadDriverString(context, row.filterId, filter, room + 1, ExpandValue::No);
    const size_t descriptionChars = WideLength(filter);
    std::copy_n(row.pattern, patternChars, filter + descriptionChars + 1);
}

}  // namespace

uint32_t GetFileDialogCommand() { return State().command; }
void SetFileDialogCommand(uint32_t command) { State().command = command; }
const WCHAR* GetSelectedFilePath() { return State().selectedPath; }
WORD GetSelectedFileOffset() { return State().fileOffset; }
const WCHAR* GetShownFolder() { return State().shownFolder; }
void SetShownFolder(const WCHAR* folder) { State().shownFolder = folder; }

// The caller has already pointed the structure at the block's buffers; this fills them and sets
// the flags. The starting folder comes from the current path if there is one, else from the
// remembered folder, and falls back to the default folder when that gives nothing.
void PrepareFileDialog(PrinterContext* context, const PageRecord* page, FileDialogBlock* block) {
    const FileDialogKind* row = FindFileDialogKind(page);
    if (!row || !block) return;
    OPENFILENAMEW& ofn = block->ofn;
    ofn.Flags = page->pageId == kMultipleOpenPage ? kMultipleOpenFlags : kFileDialogFlags;
    LoadDriverString(context, row->titleId, block->title, kFileDialogTextChars, ExpandValue::No);
    BuildFilter(context, *row, block->filter);
    ReadCurrentPath(context, *row, block->file, kFileDialogTextChars);
    const bool givenPath = block->file[0] != 0;
    // With no current path the pattern stands in the name field, so the dialog opens with its list
    // filtered.
    if (!givenPath) WideCopyN(block->file, kFileDialogTextChars, row->pattern);
    block->folder[0] = 0;
    if (givenPath) {
        // A path that can't be opened doesn't choose the folder, except on page 4004, where the
        // path may name a file still to be saved.
        if (page->pageId == kOverlaySavePage || CanOpenFile(block->file)) {
            CopyFolderOfPath(block->file, block->folder, kFolderChars);
        }
    } else {
        ReadRememberedFolder(context, page, block->folder);
    }
    if (!block->folder[0]) CopyDefaultFolder(block->folder);
}

// The page's control or setting, the remembered folder and the thread's state are changed only
// after the selection has passed the checks. A cancelled or rejected dialog leaves them as they
// were.
BOOL ShowFileDialog(PrinterContext* context, const PageRecord* page, FileDialogBlock* block) {
    const FileDialogKind* row = FindFileDialogKind(page);
    if (!row || !block) return FALSE;
    OPENFILENAMEW& ofn = block->ofn;
    const BOOL shown = row->save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!shown) {
        // A zero code means the user cancelled. Any other code means the dialog itself failed,
        // possibly before the hook saw a Cancel, so the guard is reset here as well.
        if (CommDlgExtendedError() != 0) ui::ResetItemDialogGuard(context, 0, 0, 0, 1);
        return FALSE;
    }
    // The chosen files, each a full path the dialogs can take.
    std::vector<std::u16string> chosen;
    if (!SplitSelectedFiles(block->file, kFileDialogTextChars, &chosen)) return FALSE;
    // Several files are accepted only from a dialog that was opened for multiple selection.
    if (chosen.size() > 1 && !(ofn.Flags & OFN_ALLOWMULTISELECT)) return FALSE;
    // The control or setting and the remembered folder take the first file alone, even when
    // several were chosen.
    const WCHAR* path = chosen.front().c_str();
    if (row->pathControl) {
        SetControlItemText(context, row->pathControl, path);
    } else if (row->pathSetting) {
        SetItemText(context, FindSettingItem(context, row->pathSetting), path);
    }
    RememberFileDialogFolder(context, page, path);
    FileDialogState& state = State();
    // The whole buffer is copied, not just the first string, because a multiple selection is split
    // again by the caller. The block belongs to the caller and may be gone when the path is read.
    std::copy(std::begin(block->file), std::end(block->file), state.selectedPath);
    state.selectedPath[kFileDialogTextChars - 1] = 0;
    state.fileOffset = ofn.nFileOffset;
    return TRUE;
}

void RememberFileDialogFolder(PrinterContext* context, const PageRecord* page, const WCHAR* path) {
    const WCHAR* key = GetRememberedPathKey(page);
    WCHAR folder[kFolderChars];
    // A page without a key, or a path that yields no folder, leaves the stored value alone.
    if (!key || !CopyFolderOfPath(path, folder, kFolderChars)) return;
    WriteListValue(context, key, folder);
}

// The buffer must hold at least 260 characters. The result is the folder's length without its NUL,
// 0 when nothing is remembered.
DWORD ReadRememberedFolder(PrinterContext* context, const PageRecord* page, WCHAR* buffer) {
    const WCHAR* key = GetRememberedPathKey(page);
    if (!buffer) return 0;
    // Emptied before the key is checked, so a page that keeps no folder still gives the caller a
    // valid empty string.
    buffer[0] = 0;
    if (!key) return 0;
    ReadListValue(context, key, buffer, kFolderChars);
    return static_cast<DWORD>(WideLength(buffer));
}

}  // namespace tavl
