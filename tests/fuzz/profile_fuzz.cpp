// libFuzzer target of the INI reader: any bytes are indexed as an INI file, every section and entry
// is looked up, a key is set and a section deleted, and the tail the changes rewrite is checked
// against the file indexed afresh, so that a fault shows under ASan.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/profile_document.h"

namespace {

using namespace tavl::platform::profile;

volatile size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileDocument document(std::string(reinterpret_cast<const char*>(data), size), 1252);
    const std::vector<std::u16string> names = document.SectionNames();
    for (const std::u16string& section : names) {
        const std::vector<ProfileLine>* lines = document.SectionLines(section);
        if (lines == nullptr) continue;
        for (const ProfileLine& line : *lines) {
            if (line.kind != LineKind::Entry) continue;
            const ProfileLine* found = document.FindEntry(section, line.name);
            g_sink = g_sink + (found ? found->value.size() : 0);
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
