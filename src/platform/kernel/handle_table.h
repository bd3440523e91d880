// The process's table of kernel objects behind HANDLE values (files, mappings, mutexes, tokens).
#pragma once

#include <memory>

#include "platform/base/win_types.h"

namespace tavl::platform {

// Base of every object a HANDLE can stand for; the destructor releases what it holds.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Registers an object and returns its new handle (never null or INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle when it is of type T; null otherwise.
std::shared_ptr<KernelObject> LookupObject(HANDLE handle);
template <typename T>
std::shared_ptr<T> LookupHandle(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}

// Removes the handle; the object dies with its last reference. False for an unknown handle.
bool UnregisterHandle(HANDLE handle);

}  // namespace tavl::platform
