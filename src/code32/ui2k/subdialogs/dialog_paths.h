// Paths of the file dialogs: folders cut from chosen paths, names joined to folders, lists of
// chosen files, and whether a file opens. Every path stays wide and at most 259 characters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl {

// The longest path the dialogs accept; a longer one is refused on every branch.
constexpr size_t kMaxDialogPathChars = 259;
// The most files one multiple selection may name.
constexpr size_t kMaxSelectedFiles = 16;

// The folder of path into folder (capacity characters): cut at the last backslash, a backslash at
// index 2 kept (a drive root keeps it), a path without backslash whole. False (folder empty) for a
// null or longer than 259 characters path, or a folder that does not fit.
bool CopyFolderOfPath(const WCHAR* path, WCHAR* folder, size_t capacity);
// folder + "\" + name (no second backslash when the folder ends in one); false (path empty) when
// the result would pass 259 characters or the capacity.
bool JoinFolderAndName(const WCHAR* folder, const WCHAR* name, WCHAR* path, size_t capacity);
// The files of a dialog's file buffer of capacity characters: one path ending in a double NUL, or a
// folder followed by the names chosen in it, each ending in a NUL, the list in a second NUL. False
// when the list does not end inside the buffer, names more than 16 files, or any joined path
// passes 259 characters.
bool SplitSelectedFiles(const WCHAR* list, size_t capacity, std::vector<std::u16string>* paths);
// Whether the file opens for reading (closed again at once).
bool CanOpenFile(const WCHAR* path);
// Whether two paths name the same file: their full paths compared without case.
bool IsSamePath(const WCHAR* a, const WCHAR* b);

}  // namespace tavl
