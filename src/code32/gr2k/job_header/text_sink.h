// The running byte counter and optional buffer that every job-header writer appends through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl::gr {

// The size pass has no buffer: appends only count. The fill pass has a buffer of capacity bytes
// (and one more for the terminating zero): appends copy at buffer + counter, but never a byte past
// the capacity, so a text that grew since the size pass cannot overrun the buffer. The counter
// always advances by the whole text (64 bits wide, so no walk can wrap it).
class TextSink {
public:
    TextSink() = default;
    TextSink(char* buffer, DWORD capacity) : buffer_(buffer), capacity_(capacity) {}

    bool Filling() const { return buffer_ != nullptr; }
    uint64_t Count() const { return counter_; }
    // Whether every byte appended so far was stored (always true in the size pass).
    bool Fits() const { return !buffer_ || counter_ <= capacity_; }

    void Append(std::string_view text);
    // Replaces the last byte appended (when it was stored) with the character.
    void ReplaceLast(char character);
    // Writes the terminating zero behind the stored text (fill pass only).
    void Terminate();

private:
    char* buffer_ = nullptr;
    DWORD capacity_ = 0;
    uint64_t counter_ = 0;
};

}  // namespace tavl::gr
