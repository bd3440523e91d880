// FindResourceW and the calls that hand out a found resource's bytes.
#include <array>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "resources/resource_module.h"

namespace tavl::platform {

// Turns a module handle, type and name into an HRSRC, and an HRSRC back into bytes and a size. An
// HRSRC is the address of a ResourceLeaf inside the module's own leaf array, so FindIn hands that
// address out and LeafOf checks it against the array before it is used again. Both directions look
// the module up by its handle and hold a shared_ptr while they read it. The language is chosen in
// FindModuleResource, which reports failure through *error; FindIn passes that code to
// SetLastError.
DataFileModule::~DataFileModule() {
    for (const auto& [leaf, handle] : shared_) UnregisterHandle(handle);
}

std::shared_ptr<DataFileModule> DataFileModule::Open(std::vector<BYTE> bytes) {
    std::shared_ptr<DataFileModule> module(new DataFileModule(std::move(bytes)));
    // The directory is read from the member, not the parameter, because directory_ goes on
    // referring to those bytes.
    module->directory_ = PeResourceDirectory::Read(module->bytes_);
    return module->directory_ ? module : nullptr;
}

const ResourceLeaf* DataFileModule::LeafOf(HRSRC resource) const {
    const auto& leaves = directory_->Leaves();
    auto address = reinterpret_cast<uintptr_t>(resource);
    auto first = reinterpret_cast<uintptr_t>(leaves.data());
    // An address below the first leaf would wrap round in the unsigned subtraction that follows.
    if (leaves.empty() || address < first) return nullptr;
    uintptr_t index = (address - first) / sizeof(ResourceLeaf);
    // The address must be the exact start of a leaf. If a leaf took 16 bytes, offset 40 would
    // leave a remainder of 8 and be refused, and offset 48 would give index 3, past the end of a
    // three-leaf array.
    if ((address - first) % sizeof(ResourceLeaf) != 0 || index >= leaves.size()) return nullptr;
    return &leaves[index];
}

ResourceLanguage FindModuleResource(const DataFileModule& module, const ResourceKey& type,
                                    const ResourceKey& name, WORD language, DWORD* error) {
    const PeResourceDirectory& tree = module.Directory();
    auto names = tree.Subdirectory(tree.Root(), type);
    auto languages = names ? tree.Subdirectory(*names, name) : std::nullopt;
    const size_t count = languages ? tree.EntryCount(*languages) : 0;
    // The error tells how far the walk through type, name and language got. A name whose language
    // list is empty counts as a missing name.
    if (count == 0) {
        *error = tree.Leaves().empty() ? ERROR_RESOURCE_DATA_NOT_FOUND
                 : names               ? ERROR_RESOURCE_NAME_NOT_FOUND
                                       : ERROR_RESOURCE_TYPE_NOT_FOUND;
        return {};
    }
    auto first = [&](auto matches) -> ResourceLanguage {
        for (size_t i = 0; i < count; ++i) {
            ResourceLanguage entry = tree.LanguageAt(*languages, i);
            if (matches(entry.language)) return entry;
        }
        return {};
    };
    auto exact = [&](WORD wanted) { return first([wanted](WORD id) { return id == wanted; }); };
    // Only the primary part decides, so 0x0400 (neutral with a sublanguage) still takes the
    // default order. A specific language must match exactly: 0x0809 is not satisfied by 0x0409.
    if (PRIMARYLANGID(language) != LANG_NEUTRAL) {
        ResourceLanguage entry = exact(language);
        if (!entry.leaf) *error = ERROR_RESOURCE_LANG_NOT_FOUND;
        return entry;
    }
    // Windows' order for an unspecified language: neutral, the user's language, the user's primary
    // language with any sublanguage, US English, and then whatever the module has.
    const auto userLanguage = static_cast<WORD>(Answers().userLcid & 0xFFFF);
    const std::array<WORD, 3> preferred = {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), userLanguage,
                                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    for (WORD wanted : {preferred[0], preferred[1]}) {
        if (ResourceLanguage entry = exact(wanted); entry.leaf) return entry;
    }
    // For user language 0x0807 and a module holding 0x0409 and 0x0407, the exact tries fail and
    // this one picks 0x0407, ahead of US English.
    auto samePrimary = [&](WORD id) { return PRIMARYLANGID(id) == PRIMARYLANGID(userLanguage); };
    if (ResourceLanguage entry = first(samePrimary); entry.leaf) return entry;
    if (ResourceLanguage entry = exact(preferred[2]); entry.leaf) return entry;
    // Entry 0 exists, because a count of zero returned above.
    return tree.LanguageAt(*languages, 0);
}

}  // namespace tavl::platform

namespace {

using tavl::platform::DataFileModule;
using tavl::platform::FindDataFileModule;
using tavl::platform::ResourceLeaf;

HRSRC FindIn(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    auto loaded = FindDataFileModule(module);
    if (!loaded) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto typeKey = tavl::platform::ResourceKeyOf(type);
    auto nameKey = tavl::platform::ResourceKeyOf(name);
    if (!typeKey || !nameKey) {
        SetLastError(!typeKey ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    DWORD error = 0;
    const ResourceLeaf* leaf = FindModuleResource(*loaded, *typeKey, *nameKey, language, &error).leaf;
    if (!leaf) SetLastError(error);
    // The cast only fits the handle type. The leaf belongs to the module, so the HRSRC is good
    // only while the module lives.
    return const_cast<ResourceLeaf*>(leaf);
}

// The leaf an HRSRC stands for, with the module that holds it.
const ResourceLeaf* LeafFor(HMODULE module, HRSRC resource, std::shared_ptr<DataFileModule>* owner) {
    *owner = FindDataFileModule(module);
    const ResourceLeaf* leaf = *owner ? (*owner)->LeafOf(resource) : nullptr;
    if (!leaf) SetLastError(ERROR_INVALID_HANDLE);
    return leaf;
}

}  // namespace

extern "C" {

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    // The name comes before the type in this call, the reverse of FindResourceExW and FindIn.
    return FindIn(module, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    return FindIn(module, type, name, language);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    std::shared_ptr<DataFileModule> owner;
    const ResourceLeaf* leaf = LeafFor(module, resource, &owner);
    // This points into the module's own bytes, not a copy, and owner's reference ends on return.
    return leaf ? const_cast<BYTE*>(owner->Data(*leaf)) : nullptr;
}

// LoadResource already returned the address of the bytes, so there is nothing to convert.
LPVOID LockResource(HGLOBAL loaded) { return loaded; }

// LoadResource allocates nothing, so there is nothing to release; FALSE is this call's success
// value.
BOOL FreeResource(HGLOBAL) { return FALSE; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    std::shared_ptr<DataFileModule> owner;
    const ResourceLeaf* leaf = LeafFor(module, resource, &owner);
    // Zero can also be the size of an empty resource; only a failed look-up sets the last error.
    return leaf ? leaf->size : 0;
}

}  // extern "C"
