// Open addressing with linear probing over a power-of-two table kept at most half full.
#include "common/model_compiler/rule_name_index.h"

#include <functional>

namespace tavl {
namespace {

constexpr size_t kInitialSlots = 64;

uint64_t HashName(std::string_view name) { return std::hash<std::string_view>()(name); }

uint32_t TagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

}  // namespace

size_t RuleNameIndex::Probe(std::string_view name, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = TagOf(hash);
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.entryPlusOne == 0) return at;
        if (slot.hashTag != tag) continue;
        const Entry& entry = entries_[slot.entryPlusOne - 1];
        if (std::string_view(names_).substr(entry.nameOffset, entry.nameLength) == name) return at;
    }
}

void RuleNameIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? kInitialSlots : old.size() * 2, Slot{0, 0});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entryPlusOne == 0) continue;
        const Entry& entry = entries_[slot.entryPlusOne - 1];
        const uint64_t hash = HashName(std::string_view(names_).substr(entry.nameOffset, entry.nameLength));
        size_t at = static_cast<size_t>(hash) & mask;
        while (slots_[at].entryPlusOne != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void RuleNameIndex::Add(std::string_view name, uint32_t number) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const uint64_t hash = HashName(name);
    Slot& slot = slots_[Probe(name, hash)];
    if (slot.entryPlusOne != 0) return;
    entries_.push_back(Entry{static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), number});
    names_.append(name);
    slot = Slot{TagOf(hash), static_cast<uint32_t>(entries_.size())};
}

uint32_t RuleNameIndex::Find(std::string_view name) const {
    if (slots_.empty()) return 0;
    const Slot& slot = slots_[Probe(name, HashName(name))];
    return slot.entryPlusOne != 0 ? entries_[slot.entryPlusOne - 1].number : 0;
}

void RuleNameIndex::Clear() {
    std::string().swap(names_);
    std::vector<Entry>().swap(entries_);
    std::vector<Slot>().swap(slots_);
}

}  // namespace tavl
