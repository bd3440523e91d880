// A caller's buffer placed so that its last byte is followed by an inaccessible page: any read or
// write past its end stops the test with a fault, in every build, where a heap buffer's overrun
// would go unseen outside a sanitizer build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace tavl::test {

class GuardedBytes {
public:
    // size bytes (0 is allowed: the address is then the guard page itself), filled with fill.
    explicit GuardedBytes(size_t size, uint8_t fill = 0);
    // The bytes given, copied to the end of the guarded area.
    GuardedBytes(const void* bytes, size_t size);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    template <typename T>
    T* As() const {
        return reinterpret_cast<T*>(data_);
    }
    template <typename T>
    void Put(size_t offset, T value) {
        std::memcpy(data_ + offset, &value, sizeof value);
    }

private:
    uint8_t* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// The byte the caller-buffer tests fill a buffer with, to see which bytes a call wrote.
inline constexpr uint8_t kCallerBufferFill = 0xAB;

// A text in a guarded buffer that holds exactly its bytes and its NUL.
inline std::unique_ptr<GuardedBytes> GuardedText(const std::string& text) {
    return std::make_unique<GuardedBytes>(text.c_str(), text.size() + 1);
}

}  // namespace tavl::test
