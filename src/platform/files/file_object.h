// The kernel object behind a file handle, and how a requested access becomes its rights.
#pragma once

#include <memory>
#include <string>

#include "files/file_descriptor.h"
#include "machine/file_paths.h"
#include "kernel/handle_table.h"
#include "platform/base/kernel32.h"

namespace tavl::platform {

// The standard DELETE right of an access mask.
inline constexpr DWORD kAccessDelete = 0x00010000;

// What a handle may do with its file, decoded from an access mask.
enum FileRight : DWORD {
    kRightReadData = 1u << 0,
    kRightWriteData = 1u << 1,
    kRightDelete = 1u << 2,
    kRightReadAttributes = 1u << 3,
    kRightWriteAttributes = 1u << 4,
};

// The rights granted by an access mask (generic rights expanded as for files).
DWORD FileRightsFromAccess(DWORD access);
// The share-check uses (kUseRead, kUseWrite, kUseDelete) of a set of rights.
DWORD ShareUsesOfRights(DWORD rights);

class FileObject : public KernelObject {
public:
    FileObject(UniqueFd fd, DWORD rights, bool isDirectory)
        : fd_(std::move(fd)), rights_(rights), isDirectory_(isDirectory) {}

    int Fd() const { return fd_.Get(); }
    bool Has(DWORD right) const { return (rights_ & right) == right; }
    bool IsDirectory() const { return isDirectory_; }

private:
    UniqueFd fd_;
    DWORD rights_;
    bool isDirectory_;
};

// The file object behind a handle; null with ERROR_INVALID_HANDLE set when it is not one.
std::shared_ptr<FileObject> LookupFile(HANDLE handle);

// Opens or creates a file as CreateFileW does (creation mode, FILE_ATTRIBUTE_* and
// FILE_FLAG_BACKUP_SEMANTICS in flags) at a path resolved with FinalLink::Follow (and
// Creation::May when it may create). 0 or the Windows error; existed tells whether the entry was
// there before. Special files (FIFOs, sockets, devices) are refused with ERROR_ACCESS_DENIED.
DWORD OpenFileObject(const ResolvedPath& path, DWORD access, DWORD share, DWORD creation, DWORD flags,
                     std::shared_ptr<FileObject>& file, bool& existed);

}  // namespace tavl::platform
