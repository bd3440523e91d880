// libFuzzer target of the resource-DLL reader: any bytes are read as a PE image, and the tree of an
// image that passes is walked and searched end to end, so that a read outside the file shows under
// ASan and a slow walk shows as a timeout.
#include <cstdint>
#include <cstring>
#include <memory>

#include "resources/pe_resources.h"

namespace {

using namespace tavl::platform;

volatile size_t g_sink;

// Every type, name and language the tree names, as a look-up by id finds them.
void WalkTree(const PeResourceDirectory& tree, const uint8_t* file) {
    for (const ResourceLeaf& leaf : tree.Leaves()) {
        for (DWORD i = 0; i < leaf.size; i += 64) g_sink = g_sink + file[leaf.offset + i];
    }
    static const char16_t kName[] = u"Dialog";
    const ResourceKey keys[] = {{true, 1, {}}, {true, 6, {}}, {true, 4000, {}}, {false, 0, kName}};
    for (const ResourceKey& type : keys) {
        auto names = tree.Subdirectory(tree.Root(), type);
        if (!names) continue;
        for (const ResourceKey& name : keys) {
            auto languages = tree.Subdirectory(*names, name);
            if (!languages) continue;
            for (size_t i = 0, count = tree.EntryCount(*languages); i < count; ++i) {
                const ResourceLanguage entry = tree.LanguageAt(*languages, i);
                if (!entry.leaf) __builtin_trap();  // every data entry of a checked tree is a leaf
                g_sink = g_sink + entry.language + entry.leaf->size;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A heap copy of exactly the input's size, as the loader reads the file.
    std::unique_ptr<uint8_t[]> file(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(file.get(), data, size);
    if (auto tree = PeResourceDirectory::Read({file.get(), size})) WalkTree(*tree, file.get());
    return 0;
}
