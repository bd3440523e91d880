// The name a file dialog's user typed: read from the name field, completed to a full path against
// the folder the dialog shows, its extension tested and replaced, and the hook's message boxes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The text of the dialog's name field (control 1152).
std::u16string ReadNameField(HWND dialog);
// A name that starts with a backslash or a drive ("X:") is taken as it is; any other is joined to
// the folder the dialog shows. With rootTakesDrive a name starting with a backslash gets the shown
// folder's drive. Empty when the name is empty, no folder is shown, or the path would pass the
// dialogs' limit of 259 characters.
std::u16string CompleteDialogPath(const std::u16string& name, bool rootTakesDrive = false);
// Whether the file name (after the last backslash) has a dot.
bool HasFileExtension(const std::u16string& path);
// The path with extension (".tst" and the like) in place of its own, or added when it has none.
std::u16string WithExtension(const std::u16string& path, const WCHAR* extension);
bool PathExists(const std::u16string& path);
bool PathIsFolder(const std::u16string& path);
// The hook's warning (OK only) and question (OK/Cancel, true for OK): the printer name as caption,
// the warning icon.
void WarnInDialog(PrinterContext* context, HWND dialog, uint16_t textId);
bool AskInDialog(PrinterContext* context, HWND dialog, uint16_t textId);

}  // namespace tavl
