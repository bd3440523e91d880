// The hives of the machine root: a per-process parsed copy kept up to date from the REGEDIT4 text
// and its change log, and writes appended to the log under the hive's lock.
#include "registry/registry_store.h"

#include <mutex>

#include "machine/host_file_io.h"
#include "machine/machine_state.h"
#include "registry/registry_editor.h"
#include "registry/registry_files.h"
#include "registry/registry_text.h"

namespace tavl::platform::registry {
namespace {

constexpr const char16_t* kHiveNames[] = {u"HKEY_LOCAL_MACHINE", u"HKEY_CURRENT_USER"};
static_assert(static_cast<size_t>(Hive::LocalMachine) == 0 && static_cast<size_t>(Hive::CurrentUser) == 1);
constexpr size_t kHiveCount = std::size(kHiveNames);

// A log is folded into the text once its records outgrow the text, and at the least this size,
// so that the cost of folding spreads thinly over the writes.
constexpr uint64_t kMinimumFoldSize = 64 * 1024;

// This process's parsed copy of one hive and what it was read from.
struct HiveCache {
    std::mutex lock;
    HiveFiles files;
    bool valid = false;
    Key tree;
    FileIdentity base;          // the text as read
    uint64_t generation = 0;    // the text's generation
    FileIdentity log;           // the log as last opened
    bool logApplies = false;    // the log's generation is the text's, and its records are in tree
    uint64_t logEnd = 0;        // end of the last whole record applied
};

HiveCache& CacheOf(Hive hive) {
    static HiveCache* caches = new HiveCache[kHiveCount];  // outlives static destructors
    return caches[static_cast<size_t>(hive)];
}

// Points the cache at the hive's files below root (they differ per machine root).
void SelectFiles(HiveCache& cache, const std::string& root, Hive hive) {
    std::string base = HiveBaseFile(root, hive);
    if (base == cache.files.base) return;
    cache.files = HiveFilesOf(root, base);
    cache.valid = false;
}

// Reads text and log afresh. The log is opened before the text: a writer that folds the log
// renames the new text into place before the new log, so a log opened first belongs to the text
// opened after it or to an older one, whose generation differs and which is then ignored (the newer
// text already holds its records).
void ReadWhole(HiveCache& cache, Hive hive) {
    UniqueFd logFd = OpenForReading(cache.files.log);
    UniqueFd baseFd = OpenForReading(cache.files.base);
    cache.base = IdentityOf(baseFd.Get());
    cache.tree = Key();  // the old tree goes before the new text is read
    // The keys read the values of their sections from the open text when first asked.
    auto source = baseFd.Valid() ? std::make_shared<HiveSource>(std::move(baseFd), &ReadValueLines)
                                  : std::make_shared<HiveSource>(std::string(), &ReadValueLines);
    HiveText text = ParseHiveText(std::move(source), HiveName(hive));
    cache.tree = std::move(text.root);
    cache.generation = text.generation;
    cache.log = IdentityOf(logFd.Get());
    cache.logApplies = false;
    cache.logEnd = 0;
    uint64_t generation = 0;
    std::string bytes;
    if (logFd.Valid() && ReadFrom(logFd.Get(), 0, bytes) && DecodeLogHeader(bytes, generation) &&
        generation == cache.generation) {
        cache.logApplies = true;
        cache.logEnd = kLogHeaderSize + ReplayLogRecords(std::string_view(bytes).substr(kLogHeaderSize), cache.tree);
    }
    cache.valid = true;
}

// Applies the records another process appended to the log since the last read; false when the
// file is no longer the log that was read.
bool ReadLogTail(HiveCache& cache) {
    UniqueFd fd = OpenForReading(cache.files.log);
    FileIdentity now = IdentityOf(fd.Get());
    std::string tail;
    if (!now.SameFile(cache.log) || !ReadFrom(fd.Get(), cache.logEnd, tail)) return false;
    cache.logEnd += ReplayLogRecords(tail, cache.tree);
    cache.log = now;
    return true;
}

// Brings the cache up to the files as they are now: nothing when neither changed, the new records
// when only the log grew, a whole read otherwise.
void Refresh(HiveCache& cache, Hive hive) {
    FileIdentity base = StatFile(cache.files.base);
    FileIdentity log = StatFile(cache.files.log);
    if (cache.valid && base == cache.base) {
        if (!cache.logApplies && log == cache.log) return;
        if (cache.logApplies && log.SameFile(cache.log)) {
            // A log longer than its whole records ends in a record being written or torn.
            if (static_cast<uint64_t>(log.size) == cache.logEnd) return;
            if (ReadLogTail(cache)) return;
        }
    }
    ReadWhole(cache, hive);
}

// Writes the tree as a new text of the next generation, then an empty log of that generation.
bool Fold(HiveCache& cache, Hive hive) {
    uint64_t generation = cache.generation + 1;
    FileIdentity base;
    if (!ReplaceFile(cache.files.newBase, cache.files.base, FormatHive(cache.tree, HiveName(hive), generation),
                     cache.base, base)) {
        return false;
    }
    cache.base = base;
    cache.generation = generation;
    FileIdentity log;
    if (!ReplaceFile(cache.files.newLog, cache.files.log, EncodeLogHeader(generation), cache.log, log)) {
        cache.valid = false;  // the text holds everything; the old log is stale and ignored
        return true;
    }
    cache.log = log;
    cache.logApplies = true;
    cache.logEnd = kLogHeaderSize;
    return true;
}

bool LogOutgrewText(const HiveCache& cache) {
    return cache.logEnd - kLogHeaderSize > std::max<uint64_t>(kMinimumFoldSize, static_cast<uint64_t>(cache.base.size));
}

// Makes the changes, already in the tree, durable.
bool Persist(HiveCache& cache, Hive hive, const std::vector<Change>& changes) {
    std::string record = EncodeLogRecord(changes);
    if (!cache.logApplies) {
        // No log, or a stale one: start a log of the text's generation with this record.
        FileIdentity log;
        if (!ReplaceFile(cache.files.newLog, cache.files.log, EncodeLogHeader(cache.generation) + record, cache.log, log)) {
            return false;
        }
        cache.log = log;
        cache.logApplies = true;
        cache.logEnd = kLogHeaderSize + record.size();
        return true;
    }
    // A torn record left by a killed writer ends the log: fold instead of appending after it.
    if (static_cast<uint64_t>(cache.log.size) != cache.logEnd) return Fold(cache, hive);
    FileIdentity log;
    if (!WriteAt(cache.files.log, cache.logEnd, record, log)) return false;
    cache.log = log;
    cache.logEnd += record.size();
    if (LogOutgrewText(cache)) Fold(cache, hive);  // the record is safe in the log either way
    return true;
}

template <typename Body>
LONG UnderWriteLock(Hive hive, Body body) {
    HiveCache& cache = CacheOf(hive);
    std::lock_guard<std::mutex> guard(cache.lock);
    std::string root = RootFolder();
    if (root.empty()) return ERROR_CANTWRITE;
    SelectFiles(cache, root, hive);
    ExclusiveFileLock lock(cache.files.lock);
    if (!lock.Held()) return ERROR_CANTWRITE;
    Refresh(cache, hive);
    return body(cache);
}

}  // namespace

std::u16string HiveName(Hive hive) { return kHiveNames[static_cast<size_t>(hive)]; }

LONG ReadHive(Hive hive, const std::function<LONG(const Key& root)>& reader) {
    HiveCache& cache = CacheOf(hive);
    std::lock_guard<std::mutex> guard(cache.lock);
    std::string root = RootFolder();
    if (root.empty()) return reader(Key());
    SelectFiles(cache, root, hive);
    Refresh(cache, hive);
    return reader(cache.tree);
}

LONG ChangeHive(Hive hive, const std::function<LONG(HiveEditor& editor)>& change) {
    return UnderWriteLock(hive, [&](HiveCache& cache) -> LONG {
        HiveEditor editor(cache.tree);
        LONG result = change(editor);
        if (editor.Changes().empty()) return result;
        if (result == ERROR_SUCCESS && Persist(cache, hive, editor.Changes())) return ERROR_SUCCESS;
        cache.valid = false;  // the tree holds changes the files do not: read them again
        return result == ERROR_SUCCESS ? ERROR_CANTWRITE : result;
    });
}

LONG FlushHive(Hive hive) {
    return UnderWriteLock(hive, [&](HiveCache& cache) -> LONG {
        bool folded = cache.logApplies && cache.logEnd == kLogHeaderSize &&
                      static_cast<uint64_t>(cache.log.size) == cache.logEnd && cache.base.present;
        if (folded || (!cache.base.present && !cache.log.present)) return ERROR_SUCCESS;
        return Fold(cache, hive) ? ERROR_SUCCESS : ERROR_CANTWRITE;
    });
}

}  // namespace tavl::platform::registry
