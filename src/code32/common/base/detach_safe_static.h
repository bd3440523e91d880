// Process-wide objects that the C++ runtime never destroys, for state a library's detach frees.
#pragma once

#include <new>

namespace tavl {

// The one object of type T of this library, made on first use and never destroyed. exit() runs the
// runtime's destructors of function-local statics before the loader runs a library's detach, in
// whatever order it likes; detach empties such an object itself, so the object must still exist
// then. The object lives in the library's own storage, not on the heap: a library unloaded with
// FreeLibrary takes it along, and what detach freed leaves nothing behind.
template <typename T>
T& DetachSafeStatic() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* const instance = new (storage) T();
    return *instance;
}

}  // namespace tavl
