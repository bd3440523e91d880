// Looking at the calling thread's posted messages.
#pragma once

#include "platform/base/win_types.h"

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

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
// queue. FALSE when there is none. The headless system has no input or paint messages to add.
WINAPI_EXPORT BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);

}  // extern "C"
