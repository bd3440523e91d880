// Deleting scenario packages, limited to the package folders under the settings root.
#include "common/scenario/package_delete.h"

#include <string>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/scenario/scenario_header.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {



std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

}  // namespace

bool IsInPackageFolder(const WCHAR* path) {
    if (!path || !IsFullPath(path)) return false;
    const std::u16string file(path);
    if (file.find(u'/') != std::u16string::npos || file.find(u"\\..") != std::u16string::npos ||
        file.find(u"\\.\\") != std::u16string::npos) {
        return false;
    }
    WCHAR root[kPathChars] = {};
    if (!GetSettingsRootDirectory(root, kPathChars)) return false;
    const std::u16string packages = std::u16string(root) + u"\\tavl\\";
    const std::u16string folder = FolderOf(file);
    if (folder.size() <= packages.size() || !WideEqualsNoCase(std::u16string_view(folder).substr(0, packages.size()), packages)) {
        return false;
    }
    const std::u16string_view name = std::u16string_view(folder).substr(packages.size());
    return name.find(u'\\') == std::u16string_view::npos && name != u".";
}

int DeleteFolderFiles(const WCHAR* path) {
    if (!path) return 0;
    const std::u16string folder = FolderOf(path);
    if (folder.empty()) return 0;
    if (!DeleteFilesByPattern((folder + u"\\*.*").c_str())) return 0;
    return RemoveDirectoryW(folder.c_str()) ? 1 : 0;
}

int DeleteScenarioPackage(const WCHAR* chosenPath) {
    WCHAR list[kPathChars] = {};
    if (!chosenPath || !ReplaceFileExtension(list, chosenPath, u"lst") || !FileExists(list)) return 1;
    WCHAR bundle[kPathChars] = {};
    ReadIniString(kScenarioSection, u"DefaultTst", u"", bundle, kPathChars, list);
    if (IsInPackageFolder(bundle)) DeleteFolderFiles(bundle);
    DeleteFileForced(list);
    return 1;
}

}  // namespace tavl
