// A set of block offsets for the image validation: open addressing in one flat table, so marking
// a checked record costs no allocation of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavl {

class OffsetSet {
public:
    bool count(uint32_t offset) const {
        if (slots_.empty()) return false;
        for (size_t i = Home(offset);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == offset) return true;
            if (slots_[i] == kEmpty) return false;
        }
    }

    // Adds an offset (offsets are below kEmpty: image offsets fit in 28 bits).
    void insert(uint32_t offset) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        for (size_t i = Home(offset);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == offset) return;
            if (slots_[i] == kEmpty) {
                slots_[i] = offset;
                ++used_;
                return;
            }
        }
    }

    template <typename Iterator>
    void insert(Iterator first, Iterator last) {
        for (; first != last; ++first) insert(*first);
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    size_t Home(uint32_t offset) const {
        return static_cast<size_t>((uint64_t{offset} * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }

    void Grow() {
        std::vector<uint32_t> old(slots_.empty() ? 16 : 2 * slots_.size(), kEmpty);
        old.swap(slots_);
        used_ = 0;
        for (const uint32_t offset : old) {
            if (offset != kEmpty) insert(offset);
        }
    }

    std::vector<uint32_t> slots_;
    size_t used_ = 0;
};

}  // namespace tavl
