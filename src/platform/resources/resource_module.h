// Modules loaded as data files (resource-only PE images) and the resource look-ups made on them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "resources/pe_resources.h"

namespace tavl::platform {

// A loaded resource-only image: the file's bytes and its resource directory, read in place; HRSRC
// values point at its leaves.
class DataFileModule {
public:
    // The module for a file's bytes; null when they are not a PE image with a well-formed resource
    // directory.
    static std::shared_ptr<DataFileModule> Open(std::vector<BYTE> bytes);
    ~DataFileModule();
    DataFileModule(const DataFileModule&) = delete;
    DataFileModule& operator=(const DataFileModule&) = delete;

    const PeResourceDirectory& Directory() const { return *directory_; }
    const BYTE* Data(const ResourceLeaf& leaf) const { return bytes_.data() + leaf.offset; }
    // The leaf an HRSRC stands for when it is one of this module's; null otherwise.
    const ResourceLeaf* LeafOf(HRSRC resource) const;

    // The shared handle made for a resource (icons, cursors): made once by make, released with the
    // module.
    template <typename Make>
    HANDLE SharedHandle(const ResourceLeaf* leaf, Make make) {
        std::lock_guard<std::mutex> guard(sharedLock_);
        auto found = shared_.find(leaf);
        if (found != shared_.end()) return found->second;
        HANDLE made = make();
        if (made) shared_.emplace(leaf, made);
        return made;
    }

private:
    explicit DataFileModule(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    std::vector<BYTE> bytes_;
    std::optional<PeResourceDirectory> directory_;  // reads bytes_ in place
    std::mutex sharedLock_;
    std::map<const ResourceLeaf*, HANDLE> shared_;
};

// The data-file module behind a module handle; null for code modules and unknown handles.
std::shared_ptr<DataFileModule> FindDataFileModule(HMODULE module);

// The resource of a module for a type and name, in the language asked for (0: Windows' default
// order), with the language it was found under. A null leaf with the Windows error code in *error.
ResourceLanguage FindModuleResource(const DataFileModule& module, const ResourceKey& type,
                                    const ResourceKey& name, WORD language, DWORD* error);

// The image object behind a bitmap, icon or cursor handle: the resource's bytes (a DIB with its
// BITMAPINFOHEADER; an icon or cursor image, the cursor's without its hot spot).
struct ResourceImage : KernelObject {
    enum class Kind { Bitmap, Icon, Cursor };
    Kind kind = Kind::Bitmap;
    std::vector<BYTE> bytes;
    WORD hotSpotX = 0;
    WORD hotSpotY = 0;
};

}  // namespace tavl::platform
