// Files of the system folder, where the job-control library keeps its store and test files.
#pragma once

#include <string>

namespace zorjc32 {

// The path of a file of the system folder (name starts with a backslash); empty when the folder's
// name is too long.
std::u16string SystemFolderFile(const char16_t* name);

}  // namespace zorjc32
