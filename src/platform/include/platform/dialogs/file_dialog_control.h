// Test and host controls of the headless Open and Save As dialogs: scripted answers and the record
// of every dialog shown. The system's own code never calls these.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::machine {

// What the user does in the next dialog: choose a path (as typed into the name field, a full
// Windows path) or cancel. A dialog with a hook gets the path typed into its name field (control
// 1152; a multiple selection, a folder and its names NUL-separated, shows the names separated by
// spaces) and then a click on the button (OK, or a button of the caller's template); what follows
// (message boxes, further clicks) comes from the dialog script, and a dialog still open after it
// is cancelled.
struct FileDialogAnswer {
    bool chosen = false;
    std::u16string path;
    WORD button = 1;  // IDOK
};
inline FileDialogAnswer ChooseFile(std::u16string path) { return {true, std::move(path), 1}; }
inline FileDialogAnswer ClickFileDialogButton(std::u16string path, WORD button) {
    return {true, std::move(path), button};
}
inline FileDialogAnswer CancelFileDialog() { return {}; }

// One dialog as it was asked to show.
struct FileDialogRecord {
    bool save = false;  // GetSaveFileNameW
    HWND owner = nullptr;
    std::u16string title;
    std::u16string initialFolder;
    std::u16string defaultExtension;
    std::vector<std::u16string> filter;  // description, pattern, description, pattern, ...
    DWORD flags = 0;
    BOOL result = FALSE;
};

// Answers for the next dialogs, first answer to the next dialog; each is used once. Replaces any
// answers not yet used.
WINAPI_EXPORT void ScriptFileDialogAnswers(std::vector<FileDialogAnswer> answers);
// Every dialog shown since the last ClearFileDialogs, oldest first.
WINAPI_EXPORT std::vector<FileDialogRecord> RecordedFileDialogs();
// Forgets the recorded dialogs and the unused answers.
WINAPI_EXPORT void ClearFileDialogs();

}  // namespace tavl::machine
