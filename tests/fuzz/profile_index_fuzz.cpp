// The libFuzzer target of the saved section index of a large INI file: any bytes are decoded as an
// index of a file version; an index taken up must fit the file, and a copy built from it answers
// every section and key look-up within the file's bytes. An index saved of a real file's copy
// decodes to the same sections.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/profile_document.h"
#include "profile/profile_saved_index.h"

namespace {

using namespace tavl::platform;
using namespace tavl::platform::profile;

volatile size_t g_sink;

UniqueFd FileOf(const std::string& bytes) {
    UniqueFd fd(memfd_create("profile_index_fuzz", MFD_CLOEXEC));
    if (!fd.Valid() || write(fd.Get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The bytes as a saved index; the identity and code page are taken from the bytes, so that
    // decoding goes on past their check.
    FileIdentity identity;
    UINT codePage = 1252;
    ProfileDocument::SectionIndex index;
    if (size >= 80) {
        auto field = [&](size_t n) {
            uint64_t value = 0;
            for (int k = 7; k >= 0; --k) value = value << 8 | data[8 + 8 * n + static_cast<size_t>(k)];
            return value;
        };
        identity.device = static_cast<dev_t>(field(0));
        identity.inode = static_cast<ino_t>(field(1));
        identity.size = static_cast<off_t>(field(2) & 0xFFFFF);  // a file of at most a megabyte
        identity.modified = {static_cast<time_t>(field(3)), static_cast<long>(field(4))};
        identity.changed = {static_cast<time_t>(field(5)), static_cast<long>(field(6))};
        codePage = static_cast<UINT>(field(7));
    }
    const std::string file(static_cast<size_t>(identity.size), '\n');
    if (DecodeSavedIndex(bytes, identity, codePage, index)) {
        if (!SavedIndexFits(index, file.size())) std::abort();
        ProfileDocument document(FileOf(file), 1252, index);
        for (const std::u16string& name : document.SectionNames()) {
            document.Prepare(name);
            const ProfileLine* found = document.FindEntry(name, u"k");
            g_sink = g_sink + (found ? found->value.size() : 0);
            const std::vector<ProfileLine>* lines = document.SectionLines(name);
            g_sink = g_sink + (lines ? lines->size() : 0);
        }
    }
    // The bytes as an INI file: its index saved and decoded again names the same sections.
    ProfileDocument scanned(FileOf(bytes), bytes.size(), 1252, 7);
    if (scanned.Encoding() != TextEncoding::Ansi) return 0;
    FileIdentity own;
    own.size = static_cast<off_t>(bytes.size());
    ProfileDocument::SectionIndex saved;
    if (!DecodeSavedIndex(EncodeSavedIndex(own, 1252, scanned.Index()), own, 1252, saved)) std::abort();
    ProfileDocument again(FileOf(bytes), 1252, saved);
    if (again.SectionNames() != scanned.SectionNames()) std::abort();
    return 0;
}
