// Deleting scenario packages, limited to the package folders under the settings root.
#include "common/scenario/package_delete.h"

#include <string>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/scenario/package_names.h"
#include "common/scenario/scenario_header.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The number of count decimal digits at text; -1 when one is no digit.
int DigitsValue(std::u16string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return -1;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

// The local time a package folder's time text ("%04d%02d%02d%02d%02d%02d") gives; false when the
// text is no such time.
bool ReadPackageTime(std::u16string_view text, SYSTEMTIME* time) {
    if (text.size() < kPackageTimeChars) return false;
    const int year = DigitsValue(text, 0, 4);
    const int month = DigitsValue(text, 4, 2);
    const int day = DigitsValue(text, 6, 2);
    const int hour = DigitsValue(text, 8, 2);
    const int minute = DigitsValue(text, 10, 2);
    const int second = DigitsValue(text, 12, 2);
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        return false;
    }
    *time = SYSTEMTIME{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                       static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second), 0};
    return true;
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

bool IsPackageBundleOf(const WCHAR* bundle, const WCHAR* chosenPath) {
    if (!chosenPath || !IsInPackageFolder(bundle)) return false;
    WCHAR root[kPathChars] = {};
    const size_t rootChars = GetSettingsRootDirectory(root, kPathChars);
    if (rootChars == 0) return false;
    const std::u16string file(bundle);
    const std::u16string folder = FolderOf(file);
    const size_t folderNameStart = rootChars + 6;  // past "\tavl\"
    if (folder.size() < folderNameStart) return false;
    const std::u16string_view folderName = std::u16string_view(folder).substr(folderNameStart);
    SYSTEMTIME time{};
    if (!ReadPackageTime(folderName, &time) ||
        !WideEqualsNoCase(folderName.substr(kPackageTimeChars), PackageFolderStem(chosenPath, rootChars))) {
        return false;
    }
    const std::u16string bundleName = MakePackageFileName(MakePackageStamp(time), 1, u"tsb");
    if (!WideEqualsNoCase(std::u16string_view(file).substr(folder.size() + 1), bundleName)) return false;
    // The bundle names the file it was exported for: a package made for a file of the same name in
    // another folder is that file's.
    WCHAR madeFor[kPathChars] = {};
    ReadIniString(kScenarioSection, u"DefaultTstName", u"", madeFor, kPathChars, bundle);
    return WideEqualsNoCase(madeFor, chosenPath);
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
    if (IsPackageBundleOf(bundle, chosenPath)) DeleteFolderFiles(bundle);
    DeleteFileForced(list);
    return 1;
}

}  // namespace tavl
