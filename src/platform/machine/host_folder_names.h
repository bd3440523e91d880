// Reading the entry names of an open host folder, keeping only names that can stand as Windows
// names (see IsListableHostName): no other host name is ever listed or joined into a path.
#pragma once

#include <functional>
#include <string>

namespace tavl::platform {

// Calls visit(host name) for each listable entry of the folder open as folder (an O_PATH
// descriptor does); visit returns false to stop. False with errno set when the folder cannot be read.
bool ForEachListableName(int folder, const std::function<bool(const std::string& hostName)>& visit);

}  // namespace tavl::platform
