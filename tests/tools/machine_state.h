// A machine root as two setups that ran alike must leave it, for the kill tests to compare a machine
// a killed setup's next run finished with an uncut one: each file's and folder's bytes, Windows
// attributes, security and mode, the locks/ folder's own files, and no write a killed writer left
// unfinished there.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/older_package.h"

namespace tavl::test {

// The registry's text as a comparable record: each key's lines sorted (a value rewritten since moves
// to its key's end), without the change log's generation and the time of the driver's install.
inline std::string ComparableRegistry(const std::string& text) {
    std::map<std::string, std::vector<std::string>> keys;
    std::string key;
    std::istringstream lines(text);
    std::string line;
    std::string value;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        value += line;
        if (!value.empty() && value.back() == '\\') continue;  // the value goes on in the next line
        if (value.rfind("; change log generation", 0) == 0 || value.rfind("\"DrvInstMark\"=", 0) == 0) {
        } else if (!value.empty() && value[0] == '[') {
            key = value;
        } else if (!value.empty()) {
            keys[key].push_back(value);
        }
        value.clear();
    }
    std::string comparable;
    for (auto& [name, values] : keys) {
        std::sort(values.begin(), values.end());
        comparable += name + "\n";
        for (const std::string& each : values) comparable += each + "\n";
    }
    return comparable;
}

// What the platform keeps beside an entry (Windows attributes, security): its user extended
// attribute, or on a host without them its side file under locks/<sideFolder>/ named for the entry's
// device and inode. Empty when none is kept.
inline std::string KeptBeside(const std::string& root, const std::string& path, const struct stat& info,
                              const char* attribute, const char* sideFolder) {
    char value[4096];
    const ssize_t length = lgetxattr(path.c_str(), attribute, value, sizeof value);
    if (length >= 0) return std::string(value, static_cast<size_t>(length));
    if (errno != ENOTSUP) return {};
    return ReadBytes(root + "/locks/" + sideFolder + "/" + std::to_string(info.st_dev) + "-" +
                     std::to_string(info.st_ino));
}

// One entry as a setup leaves it.
struct EntryState {
    std::string bytes;       // a file's, made comparable; empty for a folder
    std::string attributes;  // the Windows attributes the platform reads, as their number
    std::string security;    // the stored security descriptor, empty when the entry has none
    unsigned mode = 0;       // the host's permission bits (a program's leave to start)

    bool operator==(const EntryState&) const = default;
};

// What differs between two states of one entry, by name.
inline std::string DifferingParts(const EntryState& one, const EntryState& other) {
    std::string parts;
    auto add = [&](bool differs, const std::string& part) {
        if (differs) parts += (parts.empty() ? "" : ", ") + part;
    };
    add(one.bytes != other.bytes, "bytes");
    add(one.attributes != other.attributes, "attributes " + one.attributes + ", uncut " + other.attributes);
    add(one.security != other.security, "security");
    add(one.mode != other.mode, "mode");
    return parts;
}

struct MachineState {
    std::map<std::string, EntryState> entries;  // by path below the root
    std::vector<std::string> unfinished;        // writes a killed writer left unfinished
};

// The machine at root. Files that hold what differs between two machines set up alike hold nothing
// to compare: the data-protection key is random, the job-control library's values are sealed with
// it (only their names compare), the registry's change log is folded into its text, lock files are
// named for their folder's identity (only their kind compares: "update-*.lock") and the security
// generation counts changes. The side files of entries' values are read with their entries.
inline MachineState ReadMachineState(const std::string& root) {
    namespace fs = std::filesystem;
    static const std::regex kIdentityNamed("([a-z]+)-[0-9a-f]{16}(\\.[a-z]+)");
    MachineState state;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string path = entry->path().string().substr(root.size());
        const std::string name = entry->path().filename().string();
        struct stat info {};
        if (lstat(entry->path().c_str(), &info) != 0) continue;
        if (path == "/locks/attributes" || path == "/locks/security") {
            entry.disable_recursion_pending();  // the side files, read with their entries
            continue;
        }
        if (path.rfind("/locks/", 0) == 0) {
            std::smatch kind;
            if (std::regex_match(name, kind, kIdentityNamed)) {
                state.entries["/locks/" + kind.str(1) + "-*" + kind.str(2)] = {};
                if (kind.str(2) == ".undo" && ReadBytes(entry->path().string()).rfind("TAVLPUN1", 0) == 0) {
                    state.unfinished.push_back(path);  // an in-place write's record its writer left
                }
            } else {
                state.entries[path].bytes = name == "security.generation" ? "" : ReadBytes(entry->path().string());
            }
            continue;
        }
        EntryState& held = state.entries[path];
        const bool folder = S_ISDIR(info.st_mode);
        if (S_ISREG(info.st_mode)) {
            held.bytes = ReadBytes(entry->path().string());
            if (path == "/keys/machine.key" || path == "/registry/HKLM.log") {
                held.bytes.clear();
            } else if (path == "/registry/HKLM.reg") {
                held.bytes = ComparableRegistry(held.bytes);
            } else if (name == "ZORJC32.ini") {
                std::istringstream lines(held.bytes);
                held.bytes.clear();
                for (std::string line; std::getline(lines, line);) held.bytes += line.substr(0, line.find('=')) + "\n";
            }
        }
        // A file none are kept for is an archive, a folder has none (as the platform reads them).
        held.attributes = KeptBeside(root, entry->path().string(), info, "user.tavl.attributes", "attributes");
        if (held.attributes.empty()) held.attributes = folder ? "0" : "32";
        held.security = KeptBeside(root, entry->path().string(), info, "user.tavl.security", "security");
        held.mode = info.st_mode & 07777;
    }
    return state;
}

// How a machine a killed setup's next run finished differs from an uncut one: entries only one has,
// entries that differ and what in them, and the writes left unfinished.
inline std::vector<std::string> Differences(const MachineState& finished, const MachineState& uncut) {
    std::vector<std::string> differ;
    for (const auto& [path, state] : finished.entries) {
        const auto found = uncut.entries.find(path);
        if (found == uncut.entries.end()) differ.push_back("only after the kill: " + path);
        else if (!(found->second == state)) differ.push_back("differs (" + DifferingParts(state, found->second) + "): " + path);
    }
    for (const auto& [path, state] : uncut.entries) {
        if (!finished.entries.count(path)) differ.push_back("missing after the kill: " + path);
    }
    for (const std::string& path : finished.unfinished) differ.push_back("a killed writer's unfinished write: " + path);
    return differ;
}

}  // namespace tavl::test
