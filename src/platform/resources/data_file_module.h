// Modules loaded as data files (resource-only PE images): the hooks LoadLibraryExW and
// FreeLibrary call for them.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl::platform {

// Loads the PE image at hostPath for its resources; null with the last error set on failure.
HMODULE LoadDataFileModule(const std::string& hostPath);
// Releases one load of a data-file module; false for a handle that is not one.
bool FreeDataFileModule(HMODULE module);
// True when the handle stands for a loaded data-file module.
bool IsDataFileModule(HMODULE module);

}  // namespace tavl::platform
