// Names typed into the file dialogs, completed and checked as the hook needs them.
#include "ui2k/subdialogs/file_dialog_names.h"

#include "common/resources/driver_messages.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/windows/user32.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace {

// Reads the name typed in a file dialog, turns it into a path and offers the tests and message
// boxes used while that path is checked. CompleteDialogPath answers a name it cannot complete with
// an empty string, so callers test for that before going on. Relative names are joined to the
// folder from GetShownFolder, not to the process's current directory.
constexpr int kNameField = 1152;

}  // namespace

std::u16string ReadNameField(HWND dialog) {
    WCHAR name[kFileDialogTextChars] = {};
    // Text longer than the buffer is cut to fit; the zeroed buffer gives an empty name when
    // nothing is read.
    GetDlgItemTextW(dialog, kNameField, name, static_cast<int>(kFileDialogTextChars));
    return name;
}

std::u16string CompleteDialogPath(const std::u16string& name, bool rootTakesDrive) {
    if (name.empty()) return {};
    const WCHAR* folder = GetShownFolder();
    const bool hasDrive = name.size() > 1 && name[1] == u':';
    std::u16string path;
    // With "D:\work" shown, "\a.tst" becomes "D:\a.tst"; a shown folder without a drive letter
    // gives an empty result.
    if (name.front() == u'\\' && rootTakesDrive && !hasDrive) {
        if (!folder || WideLength(folder) < 2 || folder[1] != u':') return {};
        path = std::u16string(folder, 2) + name;
    } else if (name.front() == u'\\' || hasDrive) {
        path = name;
    } else {
        WCHAR joined[kMaxDialogPathChars + 1] = {};
        if (!folder || !JoinFolderAndName(folder, name.c_str(), joined, kMaxDialogPathChars + 1)) return {};
        path = joined;
    }
    // The joined branch is already bounded; this limits the names taken as typed.
    return path.size() > kMaxDialogPathChars ? std::u16string() : path;
}

bool HasFileExtension(const std::u16string& path) {
    const size_t dot = path.find_last_of(u'.');
    const size_t slash = path.find_last_of(u'\\');
    // In "C:\a.b\c" the dot at 4 lies before the backslash at 6, so it belongs to a folder and
    // does not count.
    return dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
}

std::u16string WithExtension(const std::u16string& path, const WCHAR* extension) {
    // The extension must bring its own dot: "c.txt" with ".tst" gives "c.tst".
    return (HasFileExtension(path) ? path.substr(0, path.find_last_of(u'.')) : path) + extension;
}

bool PathExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool PathIsFolder(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WarnInDialog(PrinterContext* context, HWND dialog, uint16_t textId) {
    ShowMessageById(context, dialog, textId, MB_ICONWARNING, MB_OK);
}

bool AskInDialog(PrinterContext* context, HWND dialog, uint16_t textId) {
    return ShowMessageById(context, dialog, textId, MB_ICONWARNING, MB_OKCANCEL) == IDOK;
}

}  // namespace tavl
