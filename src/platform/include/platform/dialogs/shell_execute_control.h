// Test and host controls of ShellExecuteW: the record of every request. The system's own code
// never calls these.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::machine {

struct ShellExecuteRecord {
    std::u16string verb;
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
    INT showCommand = 0;
    INT_PTR answer = 0;
};

// Every request since the last ClearShellExecutes, oldest first.
WINAPI_EXPORT std::vector<ShellExecuteRecord> RecordedShellExecutes();
WINAPI_EXPORT void ClearShellExecutes();

}  // namespace tavl::machine
