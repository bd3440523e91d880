// Helpers shared by the file-call tests: an owning handle and one-call file writes and reads.
#pragma once

#include <string>

#include "platform/base/kernel32.h"

namespace tavl::test {

// Short names of the access and sharing modes, for tables of opens.
inline constexpr DWORD R = GENERIC_READ;
inline constexpr DWORD W = GENERIC_WRITE;
inline constexpr DWORD SR = FILE_SHARE_READ;
inline constexpr DWORD SW = FILE_SHARE_WRITE;
inline constexpr DWORD SD = FILE_SHARE_DELETE;

// Closes a file, mapping or find handle when the test is done with it.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE, bool isFind = false) : handle_(handle), isFind_(isFind) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Close() {
        if (Valid()) isFind_ ? FindClose(handle_) : CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
    bool isFind_;
};

inline HANDLE OpenForTest(const char16_t* path, DWORD access, DWORD share, DWORD creation) {
    return CreateFileW(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Creates (or replaces) a file with the given content through the file calls; true on success.
inline bool WriteWholeFile(const char16_t* path, const std::string& content) {
    ScopedHandle file(OpenForTest(path, GENERIC_WRITE, 0, CREATE_ALWAYS));
    DWORD written = 0;
    return file.Valid() && WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
           written == content.size();
}

// The content of a file read through the file calls; "<error N>" when it cannot be opened.
inline std::string ReadWholeFile(const char16_t* path) {
    ScopedHandle file(OpenForTest(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    if (!file.Valid()) return "<error " + std::to_string(GetLastError()) + ">";
    std::string content;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    return content;
}

inline ULONGLONG Ticks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline FILETIME FileTimeOf(ULONGLONG ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace tavl::test
