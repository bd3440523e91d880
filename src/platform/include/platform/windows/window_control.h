// Test and host controls of the headless windows: pumping posted messages, scripting what the
// user does in modal dialogs, and reading a window's record. The system's own code never calls these.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::machine {

// Delivers the calling thread's posted messages to their windows' procedures, oldest first, until
// the queue is empty (messages posted meanwhile included); returns how many were delivered.
WINAPI_EXPORT size_t PumpMessages();

// What the user does in a modal dialog: called with the dialog when its loop has nothing else to
// do. An action usually clicks a control (SendMessageW(control, BM_CLICK, 0, 0)), types text
// (SetDlgItemTextW) or ends the dialog (EndDialog).
using DialogAction = std::function<void(HWND dialog)>;
// Actions for the next idle moments of modal dialogs of any thread, first action first; each
// is used once. Replaces any actions not yet used.
WINAPI_EXPORT void ScriptDialogActions(std::vector<DialogAction> actions);
// Forgets the actions not yet used.
WINAPI_EXPORT void ClearDialogActions();

// Destroys every window of the calling thread (as when the thread ends) and empties its queue.
WINAPI_EXPORT void DestroyThreadWindows();

// A copy of a window's record.
struct WindowRecord {
    std::u16string className;  // as registered ("#32770" for the dialog class)
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // pixels, relative to the parent (a dialog's template units mapped to pixels)
    int id = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;  // in creation order
};
// The record of a live window; nullopt for an unknown one.
WINAPI_EXPORT std::optional<WindowRecord> DescribeWindow(HWND window);

}  // namespace tavl::machine
