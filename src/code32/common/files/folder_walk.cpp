// Walking the entries of one folder: every entry but "." and "..", with its full path.
#include "common/files/folder_walk.h"

#include <string>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

// Lists one folder through a visitor callback, and builds recursive deletion on top of that.
// DeleteFolderContents passes ForEachFolderEntry a visitor that calls DeleteFolderContents again
// for real subfolders, so each level has its own search handle and path strings.
bool IsDotEntry(const WCHAR* name) {
    return WideCompare(name, u".") == 0 || WideCompare(name, u"..") == 0;
}

}  // namespace

bool IsRealSubfolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & kFileAttributeReparsePoint) == 0;
}

bool ForEachFolderEntry(const WCHAR* folder,
                        const std::function<void(const WCHAR* path, const WIN32_FIND_DATAW& entry)>& visit) {
    if (!folder) return false;
    std::u16string prefix(folder);
    if (prefix.empty() || prefix.back() != u'\\') prefix += u'\\';
    const std::u16string pattern = prefix + u"*.*";
    WIN32_FIND_DATAW entry{};
    const FindHandle find(FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return false;
    do {
        // In a do-while loop, continue jumps to the condition, so FindNextFileW still advances
        // past the skipped entry.
        if (IsDotEntry(entry.cFileName)) continue;
        const std::u16string path = prefix + entry.cFileName;
        if (path.size() >= kPathChars) continue;
        // Both arguments last just for this call: path is rebuilt for each entry and entry is
        // overwritten by the next FindNextFileW, so a visitor must copy what it wants to keep.
        visit(path.c_str(), entry);
    } while (FindNextFileW(find.Get(), &entry));
    return true;
}

bool DeleteFolderContents(const WCHAR* folder) {
    return ForEachFolderEntry(folder, [](const WCHAR* path, const WIN32_FIND_DATAW& entry) {
        if (IsRealSubfolder(entry.dwFileAttributes)) {
            // RemoveDirectoryW removes empty folders only, so the contents have to go first.
            DeleteFolderContents(path);
            RemoveDirectoryW(path);
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A link to a folder: the link goes, its target stays.
            if (!RemoveDirectoryW(path)) DeleteFileW(path);
        } else {
            DeleteFileW(path);
        }
    });
}

}  // namespace tavl
