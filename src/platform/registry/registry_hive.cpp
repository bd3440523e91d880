// The in-memory tree of one registry hive.
#include "registry/registry_hive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "registry/registry_names.h"

namespace tavl::platform::registry {
namespace {

// Below this many values a look-up scans them; from it on, the key keeps an index.
constexpr size_t kIndexedValueCount = 16;

}  // namespace

// The loop also runs at start == size, where the last component is empty and gets skipped. For
// "A\B\" (4 units) it takes A at 0 and B at 2, finds nothing at 4, and stops at 5. An empty path
// gives no components.
KeyPath SplitKeyPath(std::u16string_view path) {
    KeyPath parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

KeyPath JoinKeyPaths(const KeyPath& head, const KeyPath& tail) {
    KeyPath path = head;
    path.insert(path.end(), tail.begin(), tail.end());
    return path;
}

Key::Key(std::u16string name) : name_(std::move(name)), folded_(FoldName(name_)) {}

// Both forms of the name must change together. The key does not move within its parent's sorted
// list, so a key that has a parent must be detached before the rename and adopted again
// afterwards, or binary searches may miss it.
void Key::Rename(std::u16string name) {
    name_ = std::move(name);
    folded_ = FoldName(name_);
}

std::vector<std::unique_ptr<Key>>::const_iterator Key::LowerBound(const std::u16string& folded) const {
    return std::lower_bound(subkeys_.begin(), subkeys_.end(), folded,
                            [](const std::unique_ptr<Key>& key, const std::u16string& wanted) { return key->folded_ < wanted; });
}

// Searches in the same order as LowerBound but compares without building a folded copy. Both must
// agree on the order, or a key inserted through one would not be found through the other.
Key* Key::FindSubkey(std::u16string_view name) const {
    auto found = std::lower_bound(subkeys_.begin(), subkeys_.end(), name,
                                  [](const std::unique_ptr<Key>& key, std::u16string_view wanted) {
                                      return CompareWithFold(key->folded_, wanted) < 0;
                                  });
    return found != subkeys_.end() && CompareWithFold((*found)->folded_, name) == 0 ? found->get() : nullptr;
}

// An existing key keeps the spelling it was created with. A new one goes in at the lower bound,
// which keeps the list sorted. The reference stays good when siblings are added later, because the
// list holds pointers and the Key itself does not move.
Key& Key::AddSubkey(std::u16string_view name, bool* created) {
    std::u16string folded = FoldName(name);
    auto found = LowerBound(folded);
    bool exists = found != subkeys_.end() && (*found)->folded_ == folded;
    if (created) *created = !exists;
    if (exists) return **found;
    return **subkeys_.insert(found, std::make_unique<Key>(std::u16string(name)));
}

void Key::AdoptSubkey(std::unique_ptr<Key> key) {
    auto found = LowerBound(key->folded_);
    subkeys_.insert(found, std::move(key));
}

std::unique_ptr<Key> Key::DetachSubkey(std::u16string_view name) {
    std::u16string folded = FoldName(name);
    auto found = LowerBound(folded);
    if (found == subkeys_.end() || (*found)->folded_ != folded) return nullptr;
    // LowerBound gives a const iterator, through which the pointer cannot be moved out, so the
    // same position is taken again as a mutable one.
    auto position = subkeys_.begin() + (found - subkeys_.begin());
    std::unique_ptr<Key> key = std::move(*position);
    subkeys_.erase(position);
    return key;
}

bool HiveSource::Read(uint64_t offset, size_t size, std::string& out) const {
    if (!file_.Valid()) {
        if (offset < bytes_.size()) out.append(bytes_, offset, size);
        return true;
    }
    // Room for the full size is added first and cut back to what arrived. If 100 bytes are asked
    // for and 40 remain, out grows by 40 and the result is true. Bytes already in out are kept.
    const size_t start = out.size();
    out.resize(start + size);
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(file_.Get(), out.data() + start + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the file and counts as success; a negative result is an error. Both
        // keep the bytes read so far.
        if (got <= 0) {
            out.resize(start + done);
            return got == 0;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

void HiveSource::ReadValues(TextRange range, const ValueStore& store) const {
    std::string lines;
    // A text that cannot be read any more gives the values that could be read.
    Read(range.offset, static_cast<size_t>(range.size), lines);
    reader_(lines, store);
}

// Only one source is held per key and the range does not name it, so every text range added to a
// key must belong to the same source.
void Key::AddValueLines(const std::shared_ptr<const HiveSource>& source, TextRange lines) {
    source_ = source;
    pending_.push_back(PendingValues{lines, false});
}

void Key::AddLoggedChanges(const std::shared_ptr<const ValueChangeSource>& log, TextRange changes) {
    // Only a logged range at the very end of the list may grow, since a text range in between has
    // to be read at its own turn. A range at 100 of size 20 followed by one at 120 of size 30
    // becomes one range at 100 of size 50.
    if (log_ == log && !pending_.empty() && pending_.back().logged &&
        pending_.back().range.offset + pending_.back().range.size == changes.offset) {
        pending_.back().range.size += changes.size;
        return;
    }
    log_ = log;
    pending_.push_back(PendingValues{changes, true});
}

void Key::ReadPendingValues() const {
    if (pending_.empty()) return;
    // The list is emptied before anything is read, because storing and removing values look names
    // up through FindValueIndex, which calls this method again. With pending_ empty that inner
    // call returns at once; otherwise it would recurse without end.
    std::vector<PendingValues> pending = std::move(pending_);
    pending_.clear();
    const ValueStore store = [this](std::u16string_view name, DWORD type, std::vector<BYTE> data) {
        StoreValue(name, type, std::move(data));
    };
    const ValueRemove remove = [this](std::u16string_view name) {
        // Removing a name the key does not hold is skipped, so a logged removal needs no matching
        // value.
        const size_t at = FindValueIndex(name);
        if (at < values_.size()) EraseValue(at);
    };
    for (const PendingValues& item : pending) {
        if (item.logged) {
            if (log_) log_->ReadChanges(item.range, store, remove);
        } else if (source_) {
            source_->ReadValues(item.range, store);
        }
    }
    // Dropped only after the loop has used them. The text's open file can close once the last key
    // sharing it lets go.
    source_.reset();
    log_.reset();
}

// Pending values are read first, so each look-up, set or removal by name works on the complete
// list. The fold keeps a name's length, which lets the scan reject names of another length before
// comparing characters.
size_t Key::FindValueIndex(std::u16string_view name) const {
    ReadPendingValues();
    if (values_.size() < kIndexedValueCount) {
        auto found = std::find_if(foldedValueNames_.begin(), foldedValueNames_.end(), [name](const std::u16string& folded) {
            return folded.size() == name.size() && CompareWithFold(folded, name) == 0;
        });
        // With no match this is the size of foldedValueNames_, which equals values_.size() because
        // the two lists run in parallel.
        return static_cast<size_t>(found - foldedValueNames_.begin());
    }
    std::u16string folded = FoldName(name);
    if (!index_) {
        index_ = std::make_unique<ValueIndex>();
        index_->reserve(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) index_->emplace(foldedValueNames_[i], i);
    }
    auto found = index_->find(folded);
    return found == index_->end() ? values_.size() : found->second;
}

// The pointer leads into values_, so it must not be kept across a call that adds or removes
// values.
const Value* Key::FindValue(std::u16string_view name) const {
    size_t at = FindValueIndex(name);
    return at < values_.size() ? &values_[at] : nullptr;
}

const std::vector<Value>& Key::Values() const {
    ReadPendingValues();
    return values_;
}

void Key::SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data) { StoreValue(name, type, std::move(data)); }

// Setting an existing name replaces its type and data but keeps its position and original
// spelling. Since the look-up reads pending values first, a value set by a caller wins over one
// still waiting in the text or log.
void Key::StoreValue(std::u16string_view name, DWORD type, std::vector<BYTE> data) const {
    size_t at = FindValueIndex(name);
    if (at < values_.size()) {
        values_[at].type = type;
        values_[at].data = std::move(data);
        return;
    }
    values_.push_back(Value{std::u16string(name), type, std::move(data)});
    foldedValueNames_.push_back(FoldName(name));
    // An index that exists must learn of the new position, or the next look-up would report the
    // value as missing and store it twice.
    if (index_) index_->emplace(foldedValueNames_.back(), values_.size() - 1);
}

bool Key::RemoveValue(std::u16string_view name) {
    size_t at = FindValueIndex(name);
    if (at == values_.size()) return false;
    EraseValue(at);
    return true;
}

void Key::EraseValue(size_t at) const {
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    foldedValueNames_.erase(foldedValueNames_.begin() + static_cast<std::ptrdiff_t>(at));
    index_.reset();  // positions after it moved; rebuilt on the next look-up
}

const Key* Key::Find(const KeyPath& path) const {
    const Key* key = this;
    for (const auto& part : path) {
        key = key->FindSubkey(part);
        if (!key) return nullptr;
    }
    return key;
}

// Casting const away is sound here because this overload is called on a key that is not const.
Key* Key::Find(const KeyPath& path) { return const_cast<Key*>(static_cast<const Key*>(this)->Find(path)); }

}  // namespace tavl::platform::registry
