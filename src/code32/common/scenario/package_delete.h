// Deleting a scenario package: its folder under the settings root and its list file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Deletes every file of the folder holding path, then removes the folder when a file was deleted;
// 1 when files were deleted and the folder removed.
int DeleteFolderFiles(const WCHAR* path);
// When the list file (chosen path with the extension "lst") exists: removes the folder of its
// "DefaultTst" bundle when that folder is a package folder (directly inside "tavl" under the
// settings root), then deletes the list file. 1.
int DeleteScenarioPackage(const WCHAR* chosenPath);
// Whether path names a file directly inside a package folder under the settings root.
bool IsInPackageFolder(const WCHAR* path);

}  // namespace tavl
