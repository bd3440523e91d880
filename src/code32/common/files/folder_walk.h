// Walking the entries of one folder: every entry but "." and "..", with its full path.
#pragma once

#include <functional>

#include "platform/base/kernel32.h"

namespace tavl {

// Windows marks symbolic links and junctions with this attribute.
constexpr DWORD kFileAttributeReparsePoint = 0x00000400;

// A folder that may be walked into: a directory that is not a link. A link to a folder is never
// followed; it is handled as an entry of its own.
bool IsRealSubfolder(DWORD attributes);
// Calls visit(full path, entry) for every entry of folder\*.* other than "." and ".."; entries
// whose full path would not fit 260 characters are skipped. False when the folder cannot be
// listed.
bool ForEachFolderEntry(const WCHAR* folder,
                        const std::function<void(const WCHAR* path, const WIN32_FIND_DATAW& entry)>& visit);
// Deletes every entry of folder, emptying and removing real subfolders depth first and removing a
// link itself without following it; true when the folder could be listed, whatever the single
// deletions gave.
bool DeleteFolderContents(const WCHAR* folder);

}  // namespace tavl
