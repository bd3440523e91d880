// The graphics engine's objects behind HSURF, HPALETTE and HDEV values: surfaces with their bits,
// palettes and the devices the engine host enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/engine/winddi.h"

namespace tavl::platform {

// A surface: its SURFOBJ (first, so the pointer EngLockSurface gives leads back to the record),
// the bits the engine allocated, the hooks the driver asked for and the banding mark.
struct EngineSurface {
    SURFOBJ object{};
    std::unique_ptr<uint8_t[]> ownedBits;
    FLONG hooks = 0;
    bool banding = false;
    int locks = 0;
};

struct EnginePalette {
    ULONG mode = 0;
    std::vector<ULONG> colours;  // PAL_INDEXED: the colours; PAL_BITFIELDS: the three masks
};

// A device the engine enabled: the driver's record of it.
struct EngineDevice {
    DHPDEV driverDevice = nullptr;
};

// Objects of one kind behind small non-zero handle values, never reused within the process.
template <typename Object>
class EngineTable {
public:
    uintptr_t Add(std::unique_ptr<Object> object) {
        std::lock_guard<std::mutex> guard(lock_);
        const uintptr_t id = nextId_++;
        objects_[id] = std::move(object);
        return id;
    }
    // The object of a handle; null for an unknown one. Valid until the handle is removed.
    Object* Find(uintptr_t id) {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = objects_.find(id);
        return found == objects_.end() ? nullptr : found->second.get();
    }
    bool Remove(uintptr_t id) {
        std::unique_ptr<Object> removed;
        std::lock_guard<std::mutex> guard(lock_);
        auto found = objects_.find(id);
        if (found == objects_.end()) return false;
        removed = std::move(found->second);
        objects_.erase(found);
        return true;
    }
    size_t Count() {
        std::lock_guard<std::mutex> guard(lock_);
        return objects_.size();
    }

private:
    std::mutex lock_;
    std::unordered_map<uintptr_t, std::unique_ptr<Object>> objects_;
    uintptr_t nextId_ = 0x10;
};

EngineTable<EngineSurface>& EngineSurfaces();
EngineTable<EnginePalette>& EnginePalettes();
EngineTable<EngineDevice>& EngineDevices();

template <typename Handle>
uintptr_t HandleId(Handle handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

}  // namespace tavl::platform
