// Deleting a scenario package: its folder under the settings root and its list file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Deletes every file of the folder holding path, then removes the folder when a file was deleted;
// 1 when files were deleted and the folder removed.
int DeleteFolderFiles(const WCHAR* path);
// When the list file (chosen path with the extension "lst") exists: removes the folder of its
// "DefaultTst" bundle when that is the bundle of a package made for the chosen file
// (IsPackageBundleOf), then deletes the list file. 1.
int DeleteScenarioPackage(const WCHAR* chosenPath);
// Whether path names a file directly inside a package folder under the settings root.
bool IsInPackageFolder(const WCHAR* path);
// Whether bundle names the bundle an export of chosenPath makes: "T<stamp>1.tsb" directly in the
// folder "<settings root>\tavl\<time text><stem>", the time text fourteen digits of a date and time,
// the stamp that time's and the stem the one the export takes from chosenPath's own name, and the
// bundle's "DefaultTstName" chosenPath itself (case aside). Every user may write a list file of the shared settings root, so what it names is trusted
// no further than this.
bool IsPackageBundleOf(const WCHAR* bundle, const WCHAR* chosenPath);

}  // namespace tavl
