// What the module calls know of a handle, for the other calls that take one.
#pragma once

namespace tavl::platform {

// Whether the handle is the image of a code module whose last load was released: it stays mapped
// for a later load, but no call may find it meanwhile.
bool IsUnloadedImage(void* handle);

}  // namespace tavl::platform
