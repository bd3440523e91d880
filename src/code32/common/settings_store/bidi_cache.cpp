// The bidirectional device-configuration cache file of systems older than Windows 2000.
#include "common/settings_store/bidi_cache.h"

#include "common/base/owned_handles.h"
#include "common/files/folder_paths.h"
#include "common/files/settings_security.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

constexpr WCHAR kCacheFileName[] = u"TV22J171.ini";
constexpr size_t kCachePathChars = 260;

// Frees the shared-access descriptor when the work is done.
struct DescriptorHolder {
    PSECURITY_DESCRIPTOR descriptor;
    ~DescriptorHolder() { FreeAccessDescriptor(descriptor); }
};

}  // namespace

bool CreateBidiCacheFile(const PrinterContext* context) {
    WCHAR path[kCachePathChars + 1] = {};
    MakeMachineSettingsPath(path, kCachePathChars, kCacheFileName, context);
    if (!path[0]) return false;
    const DescriptorHolder shared{CreateEveryoneAccessDescriptor()};
    if (!shared.descriptor) return false;
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
        return SetFileSecurityW(path, DACL_SECURITY_INFORMATION, shared.descriptor) != FALSE;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, shared.descriptor, FALSE};
    const FileHandle file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &attributes,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), "\r\n", 2, &written, nullptr) && written == 2;
}

}  // namespace tavl
