// The process's table of access decisions for files it opened.
#include "files/file_access_memory.h"

#include <mutex>
#include <unordered_map>

#include "security/security_token.h"

namespace tavl::platform {
namespace {

// At most this many decisions are kept; the table is emptied when it is full.
constexpr size_t kMaxDecisions = 256;

// The path is the map key and not a field here, so each path holds one decision: a grant for
// writing replaces an earlier one for reading.
struct Decision {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    DWORD access = 0;
    DWORD creation = 0;
    SecurityGeneration generation;
    machine::User user;
};

struct Table {
    std::mutex lock;
    std::unordered_map<std::u16string, Decision> decisions;  // by folded path
};

Table& Decisions() {
    static Table* table = new Table;  // outlives static destructors
    return *table;
}

// Access must be equal, not merely covered: a grant for read and write does not answer a later
// open for read alone.
bool Matches(const Decision& decision, const AccessKey& key, const SecurityGeneration& generation, const machine::User& user) {
    return decision.device == key.device && decision.inode == key.inode && decision.changed.tv_sec == key.changed.tv_sec &&
           decision.changed.tv_nsec == key.changed.tv_nsec && decision.access == key.access &&
           decision.creation == key.creation && decision.generation == generation && decision.user.name == user.name &&
           decision.user.administrator == user.administrator;
}

}  // namespace

AccessKey AccessKeyOf(const std::u16string& foldedPath, const struct stat& entry, DWORD access, DWORD creation) {
    AccessKey key;
    key.path = foldedPath;
    key.device = entry.st_dev;
    key.inode = entry.st_ino;
    // Programs can set st_mtim back at will, but the host moves st_ctim itself on writes, mode
    // changes and new links.
    key.changed = entry.st_ctim;
    key.access = access;
    key.creation = creation;
    return key;
}

bool AccessRemembered(const AccessKey& key, const SecurityGeneration& generation) {
    if (!generation.Known()) return false;
    // The user is looked up before the lock is taken, so other threads wait only for the table
    // search.
    const machine::User user = EffectiveUser();
    Table& table = Decisions();
    const std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.decisions.find(key.path);
    return found != table.decisions.end() && Matches(found->second, key, generation, user);
}

// The generation has to predate the check: if security changes in between, the grant is stored
// under the older generation and later lookups miss it.
void RememberAccess(const AccessKey& key, const SecurityGeneration& generation) {
    if (!generation.Known()) return;
    Decision decision{key.device, key.inode, key.changed, key.access, key.creation, generation, EffectiveUser()};
    Table& table = Decisions();
    const std::lock_guard<std::mutex> hold(table.lock);
    // Overwriting a known path adds no entry, so only a new path arriving at 256 entries empties
    // the table, which then holds just that one.
    if (table.decisions.size() >= kMaxDecisions && !table.decisions.contains(key.path)) table.decisions.clear();
    table.decisions.insert_or_assign(key.path, std::move(decision));
}

bool SameFileVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace tavl::platform
