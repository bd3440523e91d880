// Mapping a whole file read-only through the platform's file-mapping calls.
#include "common/model_compiler/model_description_mapping.h"

#include "common/base/owned_handles.h"
#include "platform/base/kernel32.h"

namespace tavl {

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Reset();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void MappedFile::Reset() {
    if (data_ != nullptr) UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

bool MapFileForReading(const WCHAR* path, MappedFile& file) {
    file.Reset();
    if (path == nullptr) return false;
    FileHandle handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return false;
    const DWORD size = GetFileSize(handle.Get(), nullptr);
    if (size == 0 || size == 0xFFFFFFFFu) return false;
    KernelHandle mapping(CreateFileMappingW(handle.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return false;
    const void* view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) return false;
    file.data_ = static_cast<const uint8_t*>(view);
    file.size_ = size;
    return true;
}

}  // namespace tavl
