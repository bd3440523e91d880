// Why a call of the driver's application library failed, as the tools tell it: the system's text of
// the last error, and for a settings file refused for its size, the file to cut back.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl::tools {

// The system's last error as its text and code ("... (error 223)"); for ERROR_FILE_TOO_LARGE also
// the printer's settings INI, as ExcGetIniFileName of the loaded application library names it,
// and that it must be cut back below 8 MiB.
std::string FailureReason(DWORD lastError, HMODULE library, const std::string& printer);

}  // namespace tavl::tools
