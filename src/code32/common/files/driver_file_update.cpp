// Keeping package files current: copying a file when missing or when its write time differs,
// between full paths, into the system folder, or from the printer driver's folder.
#include "common/files/driver_file_update.h"

#include "common/files/file_ops.h"
#include "common/files/folder_paths.h"
#include "common/base/owned_handles.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

bool ApplyCopyRule(const WCHAR* target, const WCHAR* source, int mode) {
    if (WideCompareNoCase(source, target) == 0) return true;
    if (!FileExists(source)) return false;
    if (mode == kUpdateWhenMissing) {
        if (FileExists(target)) return true;
        return CopyFileResetAttributes(source, target, false);
    }
    // A missing target has no write time, so it always counts as different.
    if (HasSameWriteTime(source, target)) return false;
    if (FileExists(target)) DeleteFileForced(target);
    return CopyFileResetAttributes(source, target, false);
}

}  // namespace

bool UpdateFile(const WCHAR* target, const WCHAR* source, int mode) {
    if (!IsFullPath(target) || !IsFullPath(source)) return false;
    return ApplyCopyRule(target, source, mode);
}

bool InstallDriverFileToSystem(const WCHAR* name, const WCHAR* sourceName, int mode,
                               const PrinterContext* context) {
    if (!name) return false;
    MemoryBlock<WCHAR[]> source = AllocArrayBlock<WCHAR>(kPathChars);
    MemoryBlock<WCHAR[]> target = AllocArrayBlock<WCHAR>(kPathChars);
    if (!source || !target) return false;
    MakeDriverFolderPath(source.get(), kPathChars, sourceName ? sourceName : name, PrinterHandleOf(context));
    MakeSystemFolderPath(target.get(), kPathChars, name);
    if (source[0] == 0 || target[0] == 0) return false;
    return ApplyCopyRule(target.get(), source.get(), mode);
}

bool InstallDriverFile(const WCHAR* target, const WCHAR* sourceName, int mode,
                       const PrinterContext* context) {
    if (!target) return false;
    if (!IsFullPath(target)) return InstallDriverFileToSystem(target, sourceName, mode, context);
    WCHAR source[kPathChars] = {};
    MakeDriverFolderPath(source, kPathChars, sourceName ? sourceName : FindFileNamePart(target),
                         PrinterHandleOf(context));
    if (source[0] == 0) return false;
    return ApplyCopyRule(target, source, mode);
}

}  // namespace tavl
