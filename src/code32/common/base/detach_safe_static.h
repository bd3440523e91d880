// Process-wide objects that the C++ runtime never destroys, for state a library's detach frees.
#pragma once

namespace tavl {

// The one object of type T of this library, made on first use and never destroyed. exit() runs the
// runtime's destructors of function-local statics before the loader runs a library's detach, in
// whatever order it likes; detach empties such an object itself, so the object must still exist
// then. The pointer stays reachable for the whole process, so nothing counts it as a leak.
template <typename T>
T& DetachSafeStatic() {
    static T* const instance = new T();
    return *instance;
}

}  // namespace tavl
