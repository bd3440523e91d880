// The hives of the machine root: a per-process parsed copy kept up to date from the REGEDIT4 text
// and its change log, and writes appended to the log under the hive's lock.
#include "registry/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>

#include "machine/host_file_io.h"
#include "machine/machine_state.h"
#include "machine/stored_write_watch.h"
#include "registry/registry_editor.h"
#include "registry/registry_files.h"
#include "registry/registry_watch.h"
#include "registry/registry_saved_index.h"
#include "registry/registry_text.h"

namespace tavl::platform::registry {
namespace {

bool TimeBefore(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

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
    std::string folder;         // the folder of both files
    uint64_t folderStamp = 0;   // the folder's stamp when both files were last looked at
};

// The reads of the calling thread's outermost HiveReadScope: how deep scopes are nested, and which
// hives were checked since the outermost began.
struct ThreadReadScope {
    int depth = 0;
    bool checked[kHiveCount] = {};
};

thread_local ThreadReadScope readScope;

HiveCache& CacheOf(Hive hive) {
    static HiveCache* caches = new HiveCache[kHiveCount];  // outlives static destructors
    return caches[static_cast<size_t>(hive)];
}

// Points the cache at the hive's files below root (they differ per machine root).
void SelectFiles(HiveCache& cache, const std::string& root, Hive hive) {
    std::string base = HiveBaseFile(root, hive);
    if (base == cache.files.base) return;
    cache.files = HiveFilesOf(root, base);
    cache.folder = cache.files.base.substr(0, cache.files.base.rfind('/'));
    cache.valid = false;
}

// A hive of at least this much text and log gets its key index saved for the next process
// (registry_saved_index.h); an index is saved again once this many log bytes were replayed after it.
constexpr uint64_t kSavedIndexSize = 256 * 1024;
constexpr uint64_t kSavedIndexTail = 64 * 1024;

// Whether the log open as fd (described by info) is still the one a saved index covered, with the
// bytes it covered as they were.
bool LogStillCovered(const SavedHiveState& saved, int fd, const struct stat& info) {
    uint64_t hash = 0;
    return saved.logEnd == 0 || (fd >= 0 && info.st_dev == saved.logDevice && info.st_ino == saved.logInode &&
                                 static_cast<uint64_t>(info.st_size) >= saved.logEnd &&
                                 LogTailHash(fd, saved.logEnd, hash) && hash == saved.logHash);
}

// Reads text and log afresh. The log is opened before the text: a writer that folds the log
// renames the new text into place before the new log, so a log opened first belongs to the text
// opened after it or to an older one, whose generation differs and which is then ignored (the newer
// text already holds its records). Every value stays in the files until its key is first looked
// at. A saved index of this text and log stands in for the text's headers and the log's records it
// covers; a process that read them saves one.
void ReadWhole(HiveCache& cache, Hive hive) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    UniqueFd logFd = OpenForReading(cache.files.log);
    UniqueFd baseFd = OpenForReading(cache.files.base);
    cache.base = IdentityOf(baseFd.Get());
    struct stat text {};
    struct stat logInfo {};
    const bool haveText = baseFd.Valid() && fstat(baseFd.Get(), &text) == 0;
    const bool haveLog = logFd.Valid() && fstat(logFd.Get(), &logInfo) == 0;
    cache.tree = Key();  // the old tree goes before the new text is read
    // The keys read the values of their sections from the open text, and their logged changes
    // from the open log, when first asked.
    auto source = baseFd.Valid() ? std::make_shared<HiveSource>(std::move(baseFd), &ReadValueLines)
                                  : std::make_shared<HiveSource>(std::string(), &ReadValueLines);
    auto logSource = LogValueChanges(haveLog ? UniqueFd(fcntl(logFd.Get(), F_DUPFD_CLOEXEC, 0)) : UniqueFd());
    const std::string indexPath = IndexPathForLock(cache.files.lock);
    SavedHiveState saved;
    bool fromIndex = false;
    if (haveText) {
        const std::string bytes = LoadIndexFile(indexPath);
        Key tree;
        if (!bytes.empty() && DecodeSavedHive(bytes, text, source, logSource, saved, tree) &&
            LogStillCovered(saved, haveLog ? logFd.Get() : -1, logInfo)) {
            cache.tree = std::move(tree);
            cache.generation = saved.generation;
            fromIndex = true;
        }
    }
    if (!fromIndex) {
        HiveText parsed = ParseHiveText(source, HiveName(hive));
        cache.tree = std::move(parsed.root);
        cache.generation = parsed.generation;
    }
    cache.log = IdentityOf(logFd.Get());
    cache.logApplies = false;
    cache.logEnd = 0;
    uint64_t generation = 0;
    uint64_t replayed = 0;
    std::string bytes;
    if (fromIndex && saved.logEnd != 0) {
        // Only the records appended since the index was saved are read.
        cache.logApplies = true;
        cache.logEnd = saved.logEnd;
        if (ReadFrom(logFd.Get(), saved.logEnd, bytes)) {
            replayed = ReplayLogRecordsLazily(bytes, saved.logEnd, cache.tree, logSource);
            cache.logEnd += replayed;
        }
    } else if (haveLog && ReadFrom(logFd.Get(), 0, bytes) && DecodeLogHeader(bytes, generation) &&
               generation == cache.generation) {
        cache.logApplies = true;
        replayed = ReplayLogRecordsLazily(std::string_view(bytes).substr(kLogHeaderSize), kLogHeaderSize, cache.tree, logSource);
        cache.logEnd = kLogHeaderSize + replayed;
    }
    cache.valid = true;
    // Saved for a text older than the clock (no later text can share its identity), when it is
    // worth it and this process read what an index would have spared it.
    const bool worth = static_cast<uint64_t>(text.st_size) + cache.logEnd >= kSavedIndexSize;
    if (!haveText || !worth || !TimeBefore(text.st_mtim, now) || (fromIndex && replayed < kSavedIndexTail)) return;
    SavedHiveState state;
    state.text = text;
    state.generation = cache.generation;
    if (cache.logApplies) {
        state.logDevice = logInfo.st_dev;
        state.logInode = logInfo.st_ino;
        state.logEnd = cache.logEnd;
        if (!LogTailHash(logFd.Get(), cache.logEnd, state.logHash)) return;
    }
    std::string index;
    if (EncodeSavedHive(state, cache.tree, index)) StoreIndexFile(indexPath, index);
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

// Brings the cache up to the files as they are now: nothing when the folder's watch saw no change
// or neither file changed, the new records when only the log grew, a whole read otherwise.
void Refresh(HiveCache& cache, Hive hive) {
    const uint64_t stamp = RegistryFolderStamp(cache.folder);
    if (cache.valid && stamp == cache.folderStamp) return;
    cache.folderStamp = stamp;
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
    bool& checked = readScope.checked[static_cast<size_t>(hive)];
    if (readScope.depth == 0 || !checked || !cache.valid) {
        Refresh(cache, hive);
        checked = readScope.depth > 0;
    }
    return reader(cache.tree);
}

HiveReadScope::HiveReadScope() { ++readScope.depth; }

HiveReadScope::~HiveReadScope() {
    if (--readScope.depth == 0) readScope = ThreadReadScope();
}

LONG ChangeHive(Hive hive, const std::function<LONG(HiveEditor& editor)>& change) {
    return UnderWriteLock(hive, [&](HiveCache& cache) -> LONG {
        HiveEditor editor(cache.tree);
        LONG result = change(editor);
        if (editor.Changes().empty()) return result;
        if (result == ERROR_SUCCESS && Persist(cache, hive, editor.Changes())) {
            ReportStoredWrite(u"registry");
            return ERROR_SUCCESS;
        }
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
