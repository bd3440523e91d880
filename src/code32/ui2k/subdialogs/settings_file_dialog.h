// The six file dialogs of the pages: the dialog block, its preparation, the dialog itself, the
// remembered folders, the dialog's state, and the hook every file dialog runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/model_tables/page_table.h"
#include "platform/dialogs/commdlg.h"

namespace tavl {

struct PrinterContext;

constexpr size_t kFileDialogTextChars = 1025;

// One allocation per dialog: the structure and its four texts.
struct FileDialogBlock {
    OPENFILENAMEW ofn;
    WCHAR file[kFileDialogTextChars];
    WCHAR folder[kFileDialogTextChars];
    WCHAR title[kFileDialogTextChars];
    WCHAR filter[kFileDialogTextChars];
};

// The buttons that close the settings-file dialog.
enum : uint32_t {
    kFileCommandNone = 0,
    kFileCommandSave = 5001,
    kFileCommandOpen = 5002,
    kFileCommandDelete = 5003,
};

// The state of the file dialog of the calling thread: the button that closed it, the path (or
// multiple-selection list) last chosen, and its file-name offset.
uint32_t GetFileDialogCommand();
void SetFileDialogCommand(uint32_t command);
const WCHAR* GetSelectedFilePath();
// The folder the open file dialog shows (its initial folder), kept while it is shown; names typed
// without a folder are taken from it. Null when no dialog is shown.
const WCHAR* GetShownFolder();
void SetShownFolder(const WCHAR* folder);
WORD GetSelectedFileOffset();

// Flags, file buffer, title, filter and initial folder of the page's dialog.
void PrepareFileDialog(PrinterContext* context, const PageRecord* page, FileDialogBlock* block);
// GetOpenFileNameW or GetSaveFileNameW by the page's kind (the hook checks the name before the
// dialog closes); on success the chosen path goes to the page's control or setting, its folder is remembered and it becomes the selected path. A path the
// dialogs cannot take (more than 259 characters, a selection of more than 16 files) is refused:
// FALSE, nothing written.
BOOL ShowFileDialog(PrinterContext* context, const PageRecord* page, FileDialogBlock* block);
// The chosen path's folder under the page's key in the per-printer settings; nothing without a key.
void RememberFileDialogFolder(PrinterContext* context, const PageRecord* page, const WCHAR* path);
// The page's remembered folder into buffer (260 characters); 0 when the page keeps none.
DWORD ReadRememberedFolder(PrinterContext* context, const PageRecord* page, WCHAR* buffer);
// Whether the path is the file of a registered preset or quality.
bool IsListedSettingsFile(PrinterContext* context, const WCHAR* path);

// Shows the page's file dialog and carries out the button that closed it (save, open, delete).
int RunFileDialogPage(PrinterContext* context, const PageRecord* page, HWND owner, HMODULE language);

// The OK of every file dialog (the hook's answer: 1 keeps the dialog open). The typed name is
// completed to a full path against the shown folder, given the page's extension when it has none,
// and checked by the page's kind: a bitmap must have a 40-byte information header; an overlay name
// to write gets its extension and overwrite questions; an overlay to use must open; a settings file
// to save gets its overwrite and extension questions and the Save command; one or several settings
// files to open must load (several may not take the preset list past 16). A refused name shows its
// warning and keeps the dialog open; an accepted one sets the work area's confirm flag.
UINT_PTR OnFileDialogOk(PrinterContext* context, HWND dialog);

// The settings-file dialog's Save, Open or Delete button: the name checked (existence, extension,
// write protection, overwrite and delete questions, listed presets) and, when it passes, the
// button becomes the dialog's command and the dialog is closed through its OK. The hook's answer.
UINT_PTR OnSettingsFileButton(PrinterContext* context, HWND dialog, WORD button);

// The hook's answer to the file-type list (1136, its selection changed: the page's pattern listed
// again), the temporary-folder button (2887: the Windows folder's "temp" folder, else the Windows
// folder, shown) and the spool check box (2897: wdmSpoolDirectoryAll follows it). False for any
// other command.
bool RunFileDialogCommand(PrinterContext* context, HWND dialog, WPARAM wParam, UINT_PTR* answer);

// The hook procedure of every file dialog.
UINT_PTR SettingsFileHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tavl
