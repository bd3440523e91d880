// libFuzzer target of the INI reader: any bytes are decoded as an INI file, every section and entry
// is looked up, and the document is encoded again, so that a fault shows under ASan.
#include <cstdint>
#include <string>

#include "profile/profile_file.h"

namespace {

using namespace tavl::platform::profile;

volatile size_t g_sink;

// The one call into the INI reader; a change of how files are read and kept changes only this.
LoadedProfile ReadProfile(const std::string& bytes) { return DecodeProfile(bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadedProfile profile = ReadProfile(std::string(reinterpret_cast<const char*>(data), size));
    const ProfileDocument& document = profile.document;
    for (const std::u16string& section : document.SectionNames()) {
        const std::vector<ProfileLine>* lines = document.SectionLines(section);
        if (lines == nullptr) continue;
        for (const ProfileLine& line : *lines) {
            if (line.kind != LineKind::Entry) continue;
            const ProfileLine* found = document.FindEntry(section, line.name);
            g_sink = g_sink + (found ? found->value.size() : 0);
        }
    }
    g_sink = g_sink + EncodeProfile(profile).size();
    return 0;
}
