// Creating the package folder of a scenario export.
#include "common/scenario/backup_folder.h"

#include <string>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/scenario/package_names.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// An existing entry accepted as a folder must be one.
bool MakeFolder(const std::u16string& path) {
    if (!CreateFolder(path.c_str())) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int CreateBackupFolder(const WCHAR* chosenPath, WCHAR* path, PrinterContext* context) {
    if (!chosenPath || !path) return 0;
    path[0] = 0;
    WCHAR root[kPathChars] = {};
    const size_t rootChars = GetSettingsRootDirectory(root, kPathChars);
    if (rootChars == 0 || rootChars + kPackagePathOverhead >= kPathChars) return 0;
    const std::u16string stem = PackageFolderStem(chosenPath, rootChars);
    const std::u16string packages = std::u16string(root) + u"\\tavl";
    bool created = CreateSettingsRootForPrinter(context) && MakeFolder(root);
    created = created && MakeFolder(packages);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WCHAR timeText[16];
    FormatWide(timeText, 16, u"%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
               now.wSecond);
    const std::u16string folder = packages + u"\\" + timeText + stem;
    created = created && MakeFolder(folder);
    const std::u16string bundle = folder + u"\\" + MakePackageFileName(MakePackageStamp(now), 1, u"tsb");
    WideCopyN(path, kPathChars, bundle.c_str());
    return created ? 1 : 0;
}

}  // namespace tavl
