// libFuzzer target of the reader of a hive's REGEDIT4 text: any bytes are read as a hive and the
// result is written back as text, so that a fault in either shows under ASan.
#include <cstdint>
#include <string_view>

#include "registry/registry_text.h"

namespace {

volatile size_t g_sink;

// The one call into the hive reader; a change of where hives are read from changes only this.
tavl::platform::registry::HiveText ReadHive(std::string_view text) {
    return tavl::platform::registry::ParseHiveText(text, u"HKEY_LOCAL_MACHINE");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tavl::platform::registry::HiveText hive = ReadHive({reinterpret_cast<const char*>(data), size});
    g_sink = g_sink + tavl::platform::registry::FormatHive(hive.root, u"HKEY_LOCAL_MACHINE", hive.generation).size();
    return 0;
}
