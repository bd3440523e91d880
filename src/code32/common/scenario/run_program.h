// Starting a package utility program.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Starts the program (a full path) with the command line "<program path in quotes> <arguments>",
// its own folder as working folder and the window shown normally; with wait 1 waits for its end.
// Returns the process handle (the caller closes it), null when it could not be started or the
// texts do not fit (260 characters of path, 780 of command line).
HANDLE RunProgram(const WCHAR* program, const WCHAR* arguments, int wait);

}  // namespace tavl
