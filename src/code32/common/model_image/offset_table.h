// A table keyed by block offsets for the image validation: open addressing in flat arrays, so
// remembering a checked string's length costs no allocation of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavl {

// Offsets (below kEmpty: image offsets fit in 28 bits) mapped to values.
template <typename Value>
class OffsetTable {
public:
    // The value stored for offset, or null.
    const Value* find(uint32_t offset) const {
        if (keys_.empty()) return nullptr;
        const size_t slot = Probe(offset);
        return keys_[slot] == offset ? &values_[slot] : nullptr;
    }

    // Stores the value for offset unless the offset is there already.
    void insert(uint32_t offset, const Value& value) {
        if (2 * (used_ + 1) > keys_.size()) Grow();
        const size_t slot = Probe(offset);
        if (keys_[slot] == offset) return;
        keys_[slot] = offset;
        values_[slot] = value;
        ++used_;
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr size_t kFirstSize = 64;

    // The slot that holds offset, or the empty slot where it would go.
    size_t Probe(uint32_t offset) const {
        const size_t mask = keys_.size() - 1;
        size_t i = static_cast<size_t>((uint64_t{offset} * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (keys_[i] != offset && keys_[i] != kEmpty) i = (i + 1) & mask;
        return i;
    }

    void Grow() {
        std::vector<uint32_t> oldKeys(keys_.empty() ? kFirstSize : 4 * keys_.size(), kEmpty);
        std::vector<Value> oldValues(oldKeys.size());
        oldKeys.swap(keys_);
        oldValues.swap(values_);
        used_ = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] != kEmpty) insert(oldKeys[i], oldValues[i]);
        }
    }

    std::vector<uint32_t> keys_;
    std::vector<Value> values_;
    size_t used_ = 0;
};

}  // namespace tavl
