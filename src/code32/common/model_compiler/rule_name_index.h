// A set of rule names of one kind with the number each was registered under, kept flat so that
// a description with many named rules costs one probe of a compact table per name instead of a
// heap node and a string per name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavl {

class RuleNameIndex {
public:
    // Registers name for number unless the name is registered already (the first one stands).
    void Add(std::string_view name, uint32_t number);
    // The number registered under that exact name; 0 when absent.
    uint32_t Find(std::string_view name) const;
    // Forgets every name and releases the memory.
    void Clear();

private:
    struct Entry {
        uint32_t nameOffset;  // into names_
        uint32_t nameLength;
        uint32_t number;
    };
    // A slot of the open-addressing table: the upper bits of the name's hash and the index + 1
    // of its entry (0 = empty).
    struct Slot {
        uint32_t hashTag;
        uint32_t entryPlusOne;
    };

    // The slot holding name, or the empty slot where it would go.
    size_t Probe(std::string_view name, uint64_t hash) const;
    void Grow();

    std::string names_;           // every registered name, one after the other
    std::vector<Entry> entries_;  // in registration order
    std::vector<Slot> slots_;     // power-of-two size, at most half full
};

}  // namespace tavl
