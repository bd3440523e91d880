// Looking at the calling thread's posted messages.
#pragma once

#include "platform/base/win_types.h"

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define WM_QUIT 0x0012u

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

extern "C" {

// The oldest posted message of the calling thread for the window (any window when null) whose
// message lies in [filterMin, filterMax] (both 0: any message); PM_REMOVE takes it out of the
// queue. Without one, a due timer of the thread as WM_TIMER (wParam the id, lParam the timer's
// procedure), PM_REMOVE restarting its period. FALSE when there is neither. The headless system
// has no input or paint messages to add.
WINAPI_EXPORT BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Waits until the calling thread has a posted message or a due timer: TRUE at once when it has
// one; while a timer is pending it sleeps on the host clock for the time left (at most 50 ms, so a
// test clock that does not move costs a bounded sleep) and answers TRUE. FALSE when nothing can
// arrive: no posted message and no timer (the headless thread has no input of its own).
WINAPI_EXPORT BOOL WaitMessage();
// PeekMessageW with PM_REMOVE, waiting with WaitMessage while there is none: FALSE for WM_QUIT,
// TRUE for any other message, -1 when nothing can arrive (the headless system's only error).
WINAPI_EXPORT BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// No virtual keys are translated here (keyboard messages carry their characters already): FALSE.
WINAPI_EXPORT BOOL TranslateMessage(const MSG* message);
// Calls the message's window procedure; a WM_TIMER with a procedure in lParam calls that instead.
WINAPI_EXPORT LRESULT DispatchMessageW(const MSG* message);
// Posts WM_QUIT (wParam the exit code, no window) to the calling thread.
WINAPI_EXPORT void PostQuitMessage(int exitCode);

}  // extern "C"
