// Copying a file over another without losing it on failure.
#include "common/install/safe_file_copy.h"

#include "common/context/printer_context.h"
#include "common/files/file_ops.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {
// Builds the full copy beside the target, then swaps it in by a rename; both failure exits after
// the copy starts delete the temporary file.
constexpr WCHAR kTemporarySuffix[] = u".new";
}  // namespace

bool ReplaceFileWithCopy(const WCHAR* target, const WCHAR* source) {
    if (target == nullptr || source == nullptr || !FileExists(source)) return false;
    if (WideCompareNoCase(target, source) == 0 || HasSameWriteTime(source, target)) return true;
    WCHAR temporary[kPathChars] = {};
    WideCopyN(temporary, kPathChars, target);
    // The longest target that fits is kPathChars - 5 characters: four go to the suffix and one to
    // the terminator.
    if (WideLength(temporary) + WideLength(kTemporarySuffix) >= kPathChars) return false;
    WideAppend(temporary, kPathChars, kTemporarySuffix);
    if (!CopyFileW(source, temporary, FALSE)) {
        DeleteFileForced(temporary);
        return false;
    }
    // MoveFileExW cannot replace a read-only file, so the attribute has to go first.
    if (FileExists(target)) ClearReadOnly(target);
    if (!MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileForced(temporary);
        return false;
    }
    return true;
}

}  // namespace tavl
