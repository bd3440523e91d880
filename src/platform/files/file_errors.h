// Windows error codes of the file calls and their translation from host errno values.
#pragma once

#include "platform/base/kernel32.h"

namespace tavl::platform {

// Codes the file calls report that the shared header does not list.
inline constexpr DWORD kErrorNotSameDevice = 17;
inline constexpr DWORD kErrorGenFailure = 31;
inline constexpr DWORD kErrorDiskFull = 112;
inline constexpr DWORD kErrorNegativeSeek = 131;
inline constexpr DWORD kErrorInvalidAddress = 487;
inline constexpr DWORD kErrorFileInvalid = 1006;
inline constexpr DWORD kErrorMappedAlignment = 1132;
inline constexpr DWORD kErrorUserMappedFile = 1224;

// The Windows code closest to a host errno value (ERROR_GEN_FAILURE for unknown ones).
DWORD WindowsErrorFromErrno(int error);

// Sets the last error and returns the given failure value, for one-line failure returns.
template <typename T>
T FailWith(DWORD error, T result) {
    SetLastError(error);
    return result;
}
// FailWith(error, FALSE), for the calls that report failure as FALSE.
inline BOOL Fail(DWORD error) { return FailWith(error, FALSE); }

}  // namespace tavl::platform
