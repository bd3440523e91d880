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

// Whose a handle is. The spooler runs its code inside the printing user's process here, where on
// Windows it runs in a process of its own: a handle its code opens there is the spooler's, and no
// code outside the spooler's scope finds it (to that code it is no valid handle, whatever its value).
enum class HandleOwner { Process, Spooler };

// Registers an object and returns its new handle (never null or INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object, HandleOwner owner = HandleOwner::Process);

// The object behind a handle when it is of type T and the calling code may use the handle; null
// otherwise.
std::shared_ptr<KernelObject> LookupObject(HANDLE handle);
template <typename T>
std::shared_ptr<T> LookupHandle(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}

// Removes the handle; the object dies with its last reference. False for an unknown handle, or one
// the calling code may not use.
bool UnregisterHandle(HANDLE handle);

}  // namespace tavl::platform
