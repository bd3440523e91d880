// libFuzzer target of a hive's saved key index and of the lazy replay of its change log: any bytes
// are decoded as a saved index (of a text whose identity the bytes name), whose keys' values are
// then read from a text and a log of the same bytes; and any bytes after a log header are replayed
// both at once and lazily, which must give the same tree, as must that tree saved and taken up again.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry/registry_changes.h"
#include "registry/registry_saved_index.h"
#include "registry/registry_text.h"

namespace {

using namespace tavl::platform;
using namespace tavl::platform::registry;

UniqueFd FileOf(std::string_view bytes) {
    UniqueFd fd(memfd_create("registry_index_fuzz", MFD_CLOEXEC));
    if (!fd.Valid() || write(fd.Get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    return fd;
}

// Every key and value of a tree, as text.
void Dump(const Key& key, std::string& out) {
    out += "[";
    for (char16_t c : key.Name()) out += static_cast<char>(c);
    for (const Value& value : key.Values()) {
        out += "|" + std::to_string(value.type) + ":" + std::to_string(value.data.size());
        for (char16_t c : value.name) out += static_cast<char>(c);
        out.append(value.data.begin(), value.data.end());
    }
    for (const auto& subkey : key.Subkeys()) Dump(*subkey, out);
    out += "]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto text = std::make_shared<HiveSource>(FileOf(bytes), &ReadValueLines);
    auto log = LogValueChanges(FileOf(bytes));
    // The bytes as a saved index; the text's identity is taken from them.
    struct stat identity {};
    if (size >= 64) {
        auto field = [&](size_t n) {
            uint64_t value = 0;
            for (int k = 7; k >= 0; --k) value = value << 8 | data[8 + 8 * n + static_cast<size_t>(k)];
            return value;
        };
        identity.st_dev = static_cast<dev_t>(field(0));
        identity.st_ino = static_cast<ino_t>(field(1));
        identity.st_size = static_cast<off_t>(field(2) & 0xFFFFF);
        identity.st_mtim = {static_cast<time_t>(field(3)), static_cast<long>(field(4))};
        identity.st_ctim = {static_cast<time_t>(field(5)), static_cast<long>(field(6))};
    }
    SavedHiveState state;
    Key saved;
    if (DecodeSavedHive(bytes, identity, text, log, state, saved)) {
        std::string out;
        Dump(saved, out);
    }
    // The bytes as a change log, replayed at once and lazily.
    uint64_t generation = 0;
    const size_t header = DecodeLogHeader(bytes, generation) ? kLogHeaderSize : 0;
    Key eager;
    Key lazy;
    const size_t used = ReplayLogRecords(bytes.substr(header), eager);
    if (ReplayLogRecordsLazily(bytes.substr(header), header, lazy, log) != used || used > size) std::abort();
    if (header == 0) return 0;
    // The lazy tree saved and taken up again (before its values are read).
    state = SavedHiveState{};
    state.logEnd = header + used;
    std::string index;
    Key again;
    if (!EncodeSavedHive(state, lazy, index) || !DecodeSavedHive(index, state.text, text, log, state, again)) std::abort();
    std::string fromEager, fromLazy, fromIndex;
    Dump(eager, fromEager);
    Dump(lazy, fromLazy);
    Dump(again, fromIndex);
    if (fromEager != fromLazy || fromEager != fromIndex) std::abort();
    return 0;
}
