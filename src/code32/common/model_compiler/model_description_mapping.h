// Read-only mapping of a whole file (the model description file and the compiled image's cache file).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// A mapped read-only view of a whole file; unmapped when the object goes away.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Reset(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept { *this = static_cast<MappedFile&&>(other); }
    MappedFile& operator=(MappedFile&& other) noexcept;

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    void Reset();

private:
    friend bool MapFileForReading(const WCHAR* path, MappedFile& file);
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Maps the file at path read-only (read sharing, existing file only); false, with file empty, when
// it cannot be opened or mapped or is empty. The file and mapping handles are closed at once; the
// view lives in file.
bool MapFileForReading(const WCHAR* path, MappedFile& file);

}  // namespace tavl
