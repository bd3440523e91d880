// Files of the system folder.
#include "system_folder.h"

#include "platform/base/kernel32.h"

namespace zorjc32 {
namespace {

constexpr size_t kPathCapacity = 300;

}  // namespace

std::u16string SystemFolderFile(const char16_t* name) {
    char16_t path[kPathCapacity] = {};
    // The length limit leaves 20 characters unused. When the folder doesn't fit, the call returns
    // the size it needs, so a large result means no path.
    const UINT length = GetSystemDirectoryW(path, kPathCapacity - 20);
    if (length == 0 || length >= kPathCapacity - 20) return {};
    return std::u16string(path, length) + name;
}

}  // namespace zorjc32
