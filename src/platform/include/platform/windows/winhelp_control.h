// Test and host controls of the help requests. The system's own code
// never calls these.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::machine {

// One WinHelpW call: for HELP_WM_HELP and HELP_CONTEXTMENU the pairs it named (without the
// ending {0, 0}), for any other command the data as the one pair {data, 0}.
struct HelpRequest {
    HWND window = nullptr;
    std::u16string file;
    UINT command = 0;
    std::vector<std::pair<DWORD, DWORD>> pairs;
};

// Every request since the last ClearHelpRequests, oldest first.
WINAPI_EXPORT std::vector<HelpRequest> RecordedHelpRequests();
WINAPI_EXPORT void ClearHelpRequests();

}  // namespace tavl::machine
