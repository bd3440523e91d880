// Paths of the files a printer's driver uses.
#include "common/system/printer_paths.h"

#include <cstring>

#include "common/model_tables/context_template.h"
#include "common/resources/languages.h"
#include "common/model_image/model_image_access.h"
#include "common/model_tables/model_record.h"
#include "common/base/owned_handles.h"
#include "common/base/load_status.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/system/printer_data.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/system/spooler_queries.h"
#include "platform/base/win32.h"

// Paths of the files a printer's driver uses: the settings INI, the model INI, the package
// installer INI, the driver folder, the help file and the resource DLLs.

namespace tavl {
namespace {

constexpr const WCHAR* kFallbackDriverFolder = u"\\spool\\drivers\\w32x86\\2\\";

// folder + separator + name into destination; empty (and false) when it would not fit.
bool JoinPath(WCHAR* destination, size_t capacity, const WCHAR* folder, const WCHAR* separator,
              const WCHAR* name) {
    const size_t length = WideLength(folder) + WideLength(separator) + WideLength(name);
    if (length >= capacity) {
        destination[0] = 0;
        return false;
    }
    WCHAR joined[kScratchTextChars] = {};
    WideCopyN(joined, std::size(joined), folder);
    WideAppend(joined, std::size(joined), separator);
    WideAppend(joined, std::size(joined), name);
    WideCopyN(destination, capacity, joined);
    return true;
}

// The driver file's folder with its last backslash, or the system folder's fallback driver folder.
void FillDriverDirectory(HANDLE printer, WCHAR* destination, size_t capacity) {
    MemoryBlock<BYTE[]> info(GetPrinterDriverInfo(printer, 3));
    const WCHAR* driverPath = info ? reinterpret_cast<DRIVER_INFO_3W*>(info.get())->pDriverPath : nullptr;
    const WCHAR* lastSlash = driverPath ? WideFindLastChar(driverPath, u'\\') : nullptr;
    if (lastSlash && static_cast<size_t>(lastSlash - driverPath) + 1 < capacity) {
        const size_t length = static_cast<size_t>(lastSlash - driverPath) + 1;
        std::memcpy(destination, driverPath, length * sizeof(WCHAR));
        destination[length] = 0;
        return;
    }
    WCHAR system[kPathChars] = {};
    const UINT length = GetSystemDirectoryW(system, kPathChars);
    if (length == 0 || length >= kPathChars) system[0] = 0;
    JoinPath(destination, capacity, system, u"", kFallbackDriverFolder);
}

// A full path (drive letter) is used as it is; anything else is a name in folder.
bool PlaceModelFile(WCHAR* destination, size_t capacity, const WCHAR* folder, const WCHAR* name) {
    if (!name) name = u"";
    if (IsFullPath(name)) return JoinPath(destination, capacity, u"", u"", name);
    return JoinPath(destination, capacity, folder, u"", name);
}

// The help file name from printer data is only ever a plain file name inside the driver folder.
bool IsPlainFileName(const WCHAR* name) {
    if (!name[0]) return false;
    for (const WCHAR* p = name; *p; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == u':') return false;
        if (p[0] == u'.' && p[1] == u'.') return false;
    }
    return true;
}

// Driver folder + the model image's resource DLL name in the driver-folder slot; the length of the
// folder part in *folderLength. False (the folder alone) without a name or when it does not fit.
bool FillResourceDllPath(PrinterContext* context, size_t* folderLength) {
    WCHAR* slot = context->workArea->driverDirectory;
    FillDriverDirectory(context->printer, slot, kNameSlotChars);
    *folderLength = WideLength(slot);
    const WCHAR* name = GetImageResourceDllName(context);
    if (!name || !name[0]) return false;
    WCHAR folder[kNameSlotChars];
    WideCopyN(folder, std::size(folder), slot);
    if (!JoinPath(slot, kNameSlotChars, folder, u"", name)) {
        WideCopyN(slot, kNameSlotChars, folder);
        return false;
    }
    return true;
}

bool HasSlots(const PrinterContext* context) { return context && context->workArea; }

}  // namespace

namespace {

// Leaves the slot empty when it names a file larger than any settings INI the driver keeps: every
// user may write the shared one, and each profile call reads the whole file, so a file grown past
// the bound (by another user, or by a fault) is refused rather than read by every user's every
// call. The file itself is left as it is; the load status and the last error tell why.
const WCHAR* RefuseOversizedIni(PrinterContext* context, WCHAR* slot) {
    if (IsIniFileTooLarge(slot)) {
        slot[0] = 0;
        SetLoadStatus(context, kErrorFileTooLarge);
    }
    return slot;
}

}  // namespace

const WCHAR* GetSettingsIniPath(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    WCHAR* slot = context->workArea->settingsIniPath;
    const WCHAR* name = context->modelRecord ? context->modelRecord->settingsIniName : nullptr;
    if (!name) name = u"";
    if (IsFullPath(name)) {
        JoinPath(slot, kPathChars, u"", u"", name);
        return RefuseOversizedIni(context, slot);
    }
    // The user folder is found from the slot's previous path, so it is read before the slot changes.
    WCHAR folder[kPathChars] = {};
    UINT length = 0;
    if (IsContextInUserScope(context)) length = GetUserSettingsDirectory(folder, kPathChars, context);
    if (length == 0) length = GetMachineSettingsDirectory(folder, kPathChars, context);
    if (length == 0) {
        slot[0] = 0;
        return slot;
    }
    JoinPath(slot, kPathChars, folder, u"\\", name);
    return RefuseOversizedIni(context, slot);
}

bool IsIniFileTooLarge(const WCHAR* path) {
    uint64_t size = 0;
    if (!path || !path[0] || !ReadFileSize(path, &size) || size <= kMaxIniFileBytes) return false;
    SetLastError(kErrorFileTooLarge);
    return true;
}

bool IsSettingsIniRefused(PrinterContext* context) {
    SetLastError(ERROR_SUCCESS);
    return GetSettingsIniPath(context)[0] == 0 && GetLastError() == kErrorFileTooLarge;
}

bool BuildSettingsIniPath(WCHAR* destination, size_t capacity, int scope, HANDLE) {
    if (!destination || capacity == 0) return false;
    WCHAR folder[kPathChars] = {};
    const UINT length = scope == 1 ? GetProfileSettingsDirectory(folder, kPathChars)
                                   : GetMachineSettingsDirectory(folder, kPathChars, nullptr);
    const ModelRecord* model = GetTemplateModelRecord();
    if (length == 0 || !model || !model->settingsIniName) {
        destination[0] = 0;
        return false;
    }
    return JoinPath(destination, capacity, folder, u"\\", model->settingsIniName);
}

const WCHAR* GetModelIniPath(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    const WCHAR* folder = GetDriverDirectory(context);
    PlaceModelFile(context->workArea->modelIniPath, kNameSlotChars, folder,
                   context->modelRecord ? context->modelRecord->modelIniName : nullptr);
    return context->workArea->modelIniPath;
}

WCHAR* CopyModelIniPath(HANDLE printer, WCHAR* destination) {
    if (!destination) return nullptr;
    WCHAR folder[kPathChars] = {};
    CopyDriverDirectory(printer, folder);
    const ModelRecord* model = GetTemplateModelRecord();
    PlaceModelFile(destination, kPathChars, folder, model ? model->modelIniName : nullptr);
    return destination;
}

const WCHAR* GetInstallIniPath(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    const WCHAR* folder = GetDriverDirectory(context);
    const WCHAR* name = context->modelRecord ? context->modelRecord->packageInstallerIniName : nullptr;
    JoinPath(context->workArea->installerIniPath, kNameSlotChars, folder, u"", name ? name : u"");
    return context->workArea->installerIniPath;
}

const WCHAR* GetDriverDirectory(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    FillDriverDirectory(context->printer, context->workArea->driverDirectory, kNameSlotChars);
    return context->workArea->driverDirectory;
}

WCHAR* CopyDriverDirectory(HANDLE printer, WCHAR* destination) {
    if (!destination) return nullptr;
    FillDriverDirectory(printer, destination, kPathChars);
    return destination;
}

const WCHAR* GetHelpFilePath(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    WCHAR* slot = context->workArea->driverDirectory;
    FillDriverDirectory(context->printer, slot, kNameSlotChars);
    const size_t folderLength = WideLength(slot);
    // The name may take only the room left in the slot.
    WCHAR name[kNameSlotChars] = {};
    const size_t room = kNameSlotChars - folderLength;
    if (room > 1 && ReadPrinterDataText(context->printer, u"HelpFileName", name, room) &&
        IsPlainFileName(name)) {
        WideAppend(slot, kNameSlotChars, name);
        return slot;
    }
    // The language DLL's path with its last three characters replaced by "hlp".
    GetLanguageResourceDllPath(context);
    const size_t length = WideLength(slot);
    if (length >= folderLength + 3) std::memcpy(slot + length - 3, u"hlp", 3 * sizeof(WCHAR));
    return slot;
}

const WCHAR* GetLanguageResourceDllPath(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    WCHAR* slot = context->workArea->driverDirectory;
    size_t folderLength = 0;
    if (!FillResourceDllPath(context, &folderLength)) return slot;
    WCHAR* name = slot + folderLength;
    const WCHAR* dot = WideFindLastChar(name, u'.');
    if (dot && dot - name >= 2) {
        const WCHAR* code = GetItemLanguageCode(context);
        WCHAR* target = name + (dot - name) - 2;
        target[0] = code[0];
        target[1] = code[1];
    }
    return slot;
}

const WCHAR* GetCommonResourceDllPath(PrinterContext* context) {
    if (!HasSlots(context)) return u"";
    WCHAR* slot = context->workArea->driverDirectory;
    size_t folderLength = 0;
    if (!FillResourceDllPath(context, &folderLength)) return slot;
    const size_t length = WideLength(slot);
    // Only the DLL's own name is changed: the 8th character from the end becomes 'C', the 6th and
    // 5th become 'X' (for an 8.3 name, the 5th, 7th and 8th characters of the stem).
    if (length - folderLength >= 8) {
        slot[length - 8] = u'C';
        slot[length - 6] = u'X';
        slot[length - 5] = u'X';
    }
    return slot;
}

bool IsJapaneseResourceDll(PrinterContext* context) {
    const WCHAR* path = GetLanguageResourceDllPath(context);
    const size_t length = WideLength(path);
    return length >= 6 && WideToLower(path[length - 6]) == u'j' &&
           WideToLower(path[length - 5]) == u'p';
}

}  // namespace tavl
