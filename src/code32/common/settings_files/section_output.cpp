// The section a settings-file save builds in memory, grown as lines are added.

#include "common/settings_files/section_output.h"

#include <cstring>
#include <utility>

namespace tavl {
namespace {

// A wide character becomes at most this many ANSI bytes.
constexpr size_t kBytesPerChar = 3;
// "=", CR, LF.
constexpr size_t kLineFrameBytes = 3;

}  // namespace

bool SectionOutput::Init() {
    text_ = AllocArrayBlock<char>(kInitialBytes);
    if (!text_) return false;
    std::memset(text_.get(), 0, kInitialBytes);
    capacity_ = kInitialBytes;
    position_ = 0;
    view_ = IniOutput{text_.get(), capacity_, &position_};
    return true;
}

bool SectionOutput::Reserve(size_t bytes) {
    if (!text_) return false;
    size_t capacity = capacity_;
    while (capacity - position_ <= bytes) capacity *= 2;
    if (capacity == capacity_) return true;
    MemoryBlock<char[]> grown = AllocArrayBlock<char>(capacity);
    if (!grown) return false;
    std::memset(grown.get(), 0, capacity);
    std::memcpy(grown.get(), text_.get(), position_);
    text_ = std::move(grown);
    capacity_ = capacity;
    view_ = IniOutput{text_.get(), capacity_, &position_};
    return true;
}

bool SectionOutput::ReserveLine(size_t keyChars, size_t valueChars) {
    return Reserve((keyChars + valueChars) * kBytesPerChar + kLineFrameBytes);
}

}  // namespace tavl
