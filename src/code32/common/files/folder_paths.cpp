// Builders of file paths inside the fixed folders: settings folders, Windows and system folders,
// the printer driver's folder and folders relative to the system folder.
#include "common/files/folder_paths.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/files/settings_folders.h"
#include "common/system/spooler_queries.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl {

namespace {

// Paths are composed in the caller's own buffer: a builder checks its arguments with IsUsable,
// puts the folder into destination, then appends the name after measuring the whole. Four builders
// share BuildInFolder and differ in the folder query they pass. MakeSystemRelativePath also ends
// in FinishPath, while MakeDriverFolderPath appends by itself because its folder keeps the
// trailing backslash. A result that is too long becomes the empty string, not a shortened path.
constexpr WCHAR kParentPrefix[] = u"..\\";
constexpr size_t kParentPrefixChars = 3;

bool IsUsable(const WCHAR* destination, UINT capacity, const WCHAR* name) {
    return destination && name && capacity != 0;
}

// destination holds a folder of folderLength characters; adds separator + name when the whole
// fits with its terminator, else leaves the empty string.
WCHAR* FinishPath(WCHAR* destination, UINT capacity, size_t folderLength, const WCHAR* separator,
                  const WCHAR* name) {
    const size_t total = folderLength + WideLength(separator) + WideLength(name);
    // A length of 0 means the folder query failed, and Windows folder queries return the size they
    // need, above capacity, when the buffer is too small. With capacity 20, a 10-character folder,
    // one separator and an 8-character name just fit: 19 characters plus the terminator.
    if (folderLength == 0 || folderLength >= capacity || total + 1 > capacity) {
        destination[0] = 0;
        return destination;
    }
    destination[folderLength] = 0;
    WideAppend(destination, capacity, separator);
    WideAppend(destination, capacity, name);
    return destination;
}

// The common shape: a folder query into destination, then "\" + name.
template <typename Query>
WCHAR* BuildInFolder(WCHAR* destination, UINT capacity, const WCHAR* name, Query query) {
    // This check must come before query(), which writes into destination straight away.
    if (!IsUsable(destination, capacity, name)) return destination;
    return FinishPath(destination, capacity, query(), u"\\", name);
}

}  // namespace

WCHAR* MakeMachineSettingsPath(WCHAR* destination, UINT capacity, const WCHAR* name,
                               const PrinterContext* context) {
    return BuildInFolder(destination, capacity, name, [&] {
        return GetMachineSettingsDirectory(destination, capacity, context);
    });
}

WCHAR* MakeUserSettingsPath(WCHAR* destination, UINT capacity, const WCHAR* name) {
    return BuildInFolder(destination, capacity, name,
                         [&] { return GetProfileSettingsDirectory(destination, capacity); });
}

WCHAR* MakeWindowsFolderPath(WCHAR* destination, UINT capacity, const WCHAR* name) {
    return BuildInFolder(destination, capacity, name,
                         [&] { return GetWindowsDirectoryW(destination, capacity); });
}

WCHAR* MakeSystemFolderPath(WCHAR* destination, UINT capacity, const WCHAR* name) {
    return BuildInFolder(destination, capacity, name,
                         [&] { return GetSystemDirectoryW(destination, capacity); });
}

WCHAR* MakeDriverFolderPath(WCHAR* destination, UINT capacity, const WCHAR* name, HANDLE printer) {
    if (!IsUsable(destination, capacity, name)) return destination;
    // The block stays owned until the function returns, because pDriverPath is still read through
    // it by the copy below.
    const MemoryBlock<DRIVER_INFO_3W> info(
        reinterpret_cast<DRIVER_INFO_3W*>(GetPrinterDriverInfo(printer, 3)));
    if (!info || !info->pDriverPath) return destination;
    const WCHAR* lastBackslash = WideFindLastChar(info->pDriverPath, u'\\');
    const size_t folderLength =
        lastBackslash ? static_cast<size_t>(lastBackslash - info->pDriverPath) + 1 : 0;
    // The copy needs folderLength + 1 characters with its terminator, so the folder is measured
    // before anything is written, and the name separately afterwards.
    if (folderLength >= capacity) {
        destination[0] = 0;
        return destination;
    }
    WideCopyN(destination, folderLength + 1, info->pDriverPath);
    // The folder keeps its backslash, so the name follows directly.
    if (folderLength + WideLength(name) + 1 > capacity) {
        destination[0] = 0;
        return destination;
    }
    WideAppend(destination, capacity, name);
    return destination;
}

WCHAR* MakeSystemRelativePath(WCHAR* destination, UINT capacity, const WCHAR* name) {
    if (!IsUsable(destination, capacity, name)) return destination;
    size_t levels = 0;
    const WCHAR* rest = name;
    while (WideCompareNoCaseN(rest, kParentPrefix, kParentPrefixChars) == 0) {
        ++levels;
        rest += kParentPrefixChars;
    }
    destination[0] = 0;
    WCHAR system[kPathChars + 1] = {};
    const UINT systemLength = GetSystemDirectoryW(system, kPathChars + 1);
    // The query returns the length without the terminator on success, but the required size when
    // the buffer is too small, so a value above kPathChars means that system holds no usable path.
    if (levels == 0 || systemLength == 0 || systemLength > kPathChars) return destination;
    // The levels-th backslash from the end becomes the end of the folder.
    size_t cut = systemLength;
    // For "..\inf\x.dat" and "C:\Windows\System32", levels is 1 and cut moves from 19 down to 10,
    // leaving "C:\Windows" and giving "C:\Windows\inf\x.dat". Three levels would run out of
    // backslashes, reach cut 0 and return the empty string.
    for (size_t found = 0; found < levels;) {
        if (cut == 0) return destination;
        if (system[--cut] == u'\\') ++found;
    }
    // The 2 covers the joining backslash and the terminator; the example above needs 10 + 9 + 2 =
    // 21 characters.
    if (cut + WideLength(rest) + 2 > capacity) return destination;
    system[cut] = 0;
    return FinishPath(destination, capacity, WideCopyN(destination, capacity, system), u"\\", rest);
}

bool GetSystemWindowsFolder(WCHAR* buffer, UINT capacity) {
    GetSystemWindowsDirectoryW(buffer, capacity);
    return true;
}

}  // namespace tavl
