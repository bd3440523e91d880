// Modules loaded as data files (resource-only PE images) and the resource look-ups made on them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "handle_table.h"
#include "pe_resources.h"

namespace tavl::platform {

// A loaded resource-only image: the file's bytes and its resources, which HRSRC values point at.
class DataFileModule {
public:
    DataFileModule(std::vector<BYTE> bytes, std::vector<ResourceEntry> resources)
        : bytes_(std::move(bytes)), resources_(std::move(resources)) {}
    ~DataFileModule();
    DataFileModule(const DataFileModule&) = delete;
    DataFileModule& operator=(const DataFileModule&) = delete;

    const std::vector<ResourceEntry>& Resources() const { return resources_; }
    const BYTE* Data(const ResourceEntry& entry) const { return bytes_.data() + entry.offset; }
    // The entry an HRSRC stands for when it is one of this module's; null otherwise.
    const ResourceEntry* EntryOf(HRSRC resource) const;

    // The shared handle made for a resource (icons, cursors): made once by make, released with the
    // module.
    template <typename Make>
    HANDLE SharedHandle(const ResourceEntry* entry, Make make) {
        std::lock_guard<std::mutex> guard(sharedLock_);
        auto found = shared_.find(entry);
        if (found != shared_.end()) return found->second;
        HANDLE made = make();
        if (made) shared_.emplace(entry, made);
        return made;
    }

private:
    std::vector<BYTE> bytes_;
    std::vector<ResourceEntry> resources_;
    std::mutex sharedLock_;
    std::map<const ResourceEntry*, HANDLE> shared_;
};

// The data-file module behind a module handle; null for code modules and unknown handles.
std::shared_ptr<DataFileModule> FindDataFileModule(HMODULE module);

// The resource of a module for a type and name, in the language asked for (0: Windows' default
// order). Null with the Windows error code in *error.
const ResourceEntry* FindModuleResource(const DataFileModule& module, const ResourceKey& type,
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
