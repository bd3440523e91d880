// LoadLibraryA: the ANSI name converted in the machine's ANSI code page, then LoadLibraryW.
#include <vector>

#include "platform/base/kernel32.h"

extern "C" HMODULE LoadLibraryA(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0 || length > 32768) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length) != length) return nullptr;
    return LoadLibraryW(wide.data());
}
