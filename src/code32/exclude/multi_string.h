// Lists handed to applications: ANSI strings, each with its NUL, and one more NUL after the last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavl::exc {

class MultiString {
public:
    void Add(std::string_view text) {
        bytes_.append(text);
        bytes_.push_back('\0');
    }
    bool Empty() const { return bytes_.empty(); }
    // The needed size: 0 for an empty list, else every byte and the final NUL.
    uint32_t Size() const { return bytes_.empty() ? 0 : static_cast<uint32_t>(bytes_.size() + 1); }
    // Stores the size; copies the list when it fits. 0, or 1 when the buffer is too small.
    int HandOut(int bufferSize, char* buffer, int* needed) const;

private:
    std::string bytes_;
};

// Stores size; copies size bytes of text when they fit. 0, or 1 when the buffer is too small (a
// null buffer is a buffer too small).
int HandOutBytes(const char* text, uint32_t size, int bufferSize, char* buffer, int* needed);

}  // namespace tavl::exc
