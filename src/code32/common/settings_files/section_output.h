// The section a settings-file save builds in memory before it replaces the section in the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/base/owned_handles.h"
#include "common/settings_store/setting_store_item.h"
#include "platform/base/win_types.h"

namespace tavl {

// Starts at 32,768 zeroed bytes and grows before a line that might not fit, so a section of any
// size is written whole.
class SectionOutput {
public:
    static constexpr size_t kInitialBytes = 32768;

    // False without memory.
    bool Init();
    // Makes room for at least bytes more bytes and the terminating zero; false without memory.
    bool Reserve(size_t bytes);
    // Room for one key=value line of a key and a value of at most that many characters.
    bool ReserveLine(size_t keyChars, size_t valueChars);
    // The section as the INI writers append to it.
    const IniOutput* View() { return &view_; }
    const char* Text() const { return text_.get(); }
    uint32_t Length() const { return position_; }
    size_t Capacity() const { return capacity_; }

private:
    MemoryBlock<char[]> text_;
    size_t capacity_ = 0;
    uint32_t position_ = 0;
    IniOutput view_{};
};

}  // namespace tavl
