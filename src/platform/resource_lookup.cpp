// FindResourceW and the calls that hand out a found resource's bytes.
#include <array>

#include "machine_state.h"
#include "platform/kernel32.h"
#include "platform/resources.h"
#include "resource_module.h"

namespace tavl::platform {

DataFileModule::~DataFileModule() {
    for (const auto& [entry, handle] : shared_) UnregisterHandle(handle);
}

const ResourceEntry* DataFileModule::EntryOf(HRSRC resource) const {
    auto address = reinterpret_cast<uintptr_t>(resource);
    auto first = reinterpret_cast<uintptr_t>(resources_.data());
    if (resources_.empty() || address < first) return nullptr;
    uintptr_t index = (address - first) / sizeof(ResourceEntry);
    if ((address - first) % sizeof(ResourceEntry) != 0 || index >= resources_.size()) return nullptr;
    return &resources_[index];
}

const ResourceEntry* FindModuleResource(const DataFileModule& module, const ResourceKey& type,
                                        const ResourceKey& name, WORD language, DWORD* error) {
    std::vector<const ResourceEntry*> candidates;
    bool typeFound = false;
    for (const ResourceEntry& entry : module.Resources()) {
        if (!(entry.type == type)) continue;
        typeFound = true;
        if (entry.name == name) candidates.push_back(&entry);
    }
    if (candidates.empty()) {
        *error = module.Resources().empty() ? ERROR_RESOURCE_DATA_NOT_FOUND
                 : typeFound               ? ERROR_RESOURCE_NAME_NOT_FOUND
                                           : ERROR_RESOURCE_TYPE_NOT_FOUND;
        return nullptr;
    }
    auto exact = [&](WORD wanted) -> const ResourceEntry* {
        for (const ResourceEntry* entry : candidates) {
            if (entry->language == wanted) return entry;
        }
        return nullptr;
    };
    if (PRIMARYLANGID(language) != LANG_NEUTRAL) {
        if (const ResourceEntry* entry = exact(language)) return entry;
        *error = ERROR_RESOURCE_LANG_NOT_FOUND;
        return nullptr;
    }
    // Windows' order for an unspecified language: neutral, the user's language, the user's primary
    // language with any sublanguage, US English, and then whatever the module has.
    const auto userLanguage = static_cast<WORD>(Answers().userLcid & 0xFFFF);
    const std::array<WORD, 3> preferred = {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), userLanguage,
                                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    for (WORD wanted : {preferred[0], preferred[1]}) {
        if (const ResourceEntry* entry = exact(wanted)) return entry;
    }
    for (const ResourceEntry* entry : candidates) {
        if (PRIMARYLANGID(entry->language) == PRIMARYLANGID(userLanguage)) return entry;
    }
    if (const ResourceEntry* entry = exact(preferred[2])) return entry;
    return candidates.front();
}

}  // namespace tavl::platform

namespace {

using tavl::platform::DataFileModule;
using tavl::platform::FindDataFileModule;
using tavl::platform::ResourceEntry;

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
    const ResourceEntry* entry = FindModuleResource(*loaded, *typeKey, *nameKey, language, &error);
    if (!entry) SetLastError(error);
    return const_cast<ResourceEntry*>(entry);
}

// The entry an HRSRC stands for, with the module that holds it.
const ResourceEntry* EntryFor(HMODULE module, HRSRC resource,
                              std::shared_ptr<DataFileModule>* owner) {
    *owner = FindDataFileModule(module);
    const ResourceEntry* entry = *owner ? (*owner)->EntryOf(resource) : nullptr;
    if (!entry) SetLastError(ERROR_INVALID_HANDLE);
    return entry;
}

}  // namespace

extern "C" {

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return FindIn(module, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    return FindIn(module, type, name, language);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    std::shared_ptr<DataFileModule> owner;
    const ResourceEntry* entry = EntryFor(module, resource, &owner);
    return entry ? const_cast<BYTE*>(owner->Data(*entry)) : nullptr;
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

BOOL FreeResource(HGLOBAL) { return FALSE; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    std::shared_ptr<DataFileModule> owner;
    const ResourceEntry* entry = EntryFor(module, resource, &owner);
    return entry ? entry->size : 0;
}

}  // extern "C"
