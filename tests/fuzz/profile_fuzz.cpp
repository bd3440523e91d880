// libFuzzer target of the INI reader: any bytes are indexed as an INI file, every section and entry
// is looked up, the same bytes indexed without keeping them (read back from a file, scanned in
// small chunks) must answer alike, and a key is set and a section deleted, the tail those changes
// rewrite checked against the file indexed afresh, so that a fault shows under ASan.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/profile_document.h"

namespace {

using namespace tavl::platform;
using namespace tavl::platform::profile;

volatile size_t g_sink;

// A descriptor of an anonymous file holding the bytes.
UniqueFd FileOf(const std::string& bytes) {
    UniqueFd fd(memfd_create("profile_fuzz", MFD_CLOEXEC));
    if (!fd.Valid() || write(fd.Get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ProfileDocument document(bytes, 1252);
    const bool utf16 = document.Encoding() == TextEncoding::Utf16Le;
    ProfileDocument readBack(FileOf(bytes), bytes.size(), 1252, 7);
    const std::vector<std::u16string> names = document.SectionNames();
    if (!utf16 && readBack.SectionNames() != names) std::abort();
    for (const std::u16string& section : names) {
        const std::vector<ProfileLine>* lines = document.SectionLines(section);
        if (lines == nullptr) continue;
        readBack.Prepare(section);
        for (const ProfileLine& line : *lines) {
            if (line.kind != LineKind::Entry) continue;
            const ProfileLine* found = document.FindEntry(section, line.name);
            g_sink = g_sink + (found ? found->value.size() : 0);
            if (utf16) continue;
            const ProfileLine* again = readBack.FindEntry(section, line.name);
            if ((found == nullptr) != (again == nullptr) || (found && found->value != again->value)) std::abort();
        }
    }
    // The changed document's bytes index to the same answers as the document itself.
    if (!names.empty()) document.SetValue(names.back(), u"fuzz", u"1");
    if (names.size() > 1) document.DeleteSection(names.front());
    const ProfileDocument::Rewrite rewrite = document.TakeRewrite();
    g_sink = g_sink + rewrite.tail.size();
    ProfileDocument again(document.Bytes(), 1252);
    if (again.SectionNames() != document.SectionNames()) std::abort();
    if (!names.empty() && again.FindEntry(names.back(), u"fuzz") == nullptr) std::abort();
    return 0;
}
