// Where settings live: the machine-wide settings root, the per-user settings folder, the default
// preset path, and creating, repairing and removing the settings root.
#include "common/files/settings_folders.h"

#include "common/settings_store/bidi_cache.h"
#include "common/files/file_ops.h"
#include "common/files/folder_walk.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/system/registry_values.h"
#include "common/files/settings_security.h"
#include "common/system/system_tests.h"
#include "common/files/user_profile.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr WCHAR kRootFolderName[] = u"_tavl";
constexpr WCHAR kLegacyVendorFolder[] = u"zorvi";
constexpr WCHAR kRootRegistryValue[] = u"_TAVLDirectory";
constexpr size_t kDriveRootChars = 3;  // "C:\"

// Places text in buffer when it fits whole; the length placed, else an empty buffer and 0.
UINT PlaceText(WCHAR* buffer, UINT capacity, const WCHAR* text) {
    if (!buffer || capacity == 0) return 0;
    const size_t length = WideLength(text);
    if (length == 0 || length >= capacity) {
        buffer[0] = 0;
        return 0;
    }
    WideCopyN(buffer, capacity, text);
    return static_cast<UINT>(length);
}

// The joined parts when they fit whole, as PlaceText.
UINT PlaceJoined(WCHAR* buffer, UINT capacity, std::initializer_list<const WCHAR*> parts) {
    WCHAR joined[2 * kPathChars] = {};
    size_t length = 0;
    for (const WCHAR* part : parts) {
        const size_t partLength = WideLength(part);
        if (length + partLength >= std::size(joined)) return PlaceText(buffer, capacity, u"");
        WideCopyN(joined + length, partLength + 1, part);
        length += partLength;
    }
    return PlaceText(buffer, capacity, joined);
}

bool ReadSystemFolder(WCHAR (&system)[kPathChars + 1]) {
    const UINT length = GetSystemDirectoryW(system, kPathChars + 1);
    return length != 0 && length <= kPathChars;
}

// The system folder's drive root (e.g. "C:\") followed by "_tavl".
UINT PlaceDefaultRoot(WCHAR* buffer, UINT capacity) {
    WCHAR system[kPathChars + 1] = {};
    if (!ReadSystemFolder(system) || WideLength(system) < kDriveRootChars)
        return PlaceText(buffer, capacity, u"");
    system[kDriveRootChars] = 0;
    return PlaceJoined(buffer, capacity, {system, kRootFolderName});
}

// Whether a settings root lies where the settings root's rules place one: a folder named "_tavl"
// (the default root, and every root an install names, is folder + "\_tavl"), never the system
// folder or a folder inside it. A registry value naming another folder (the printer-driver folder,
// a system folder) names no settings root: it is never made shared.
bool IsSettingsRootPlace(const WCHAR* root) {
    if (WideCompareNoCase(FindFileNamePart(root), kRootFolderName) != 0) return false;
    WCHAR system[kPathChars + 1] = {};
    if (!ReadSystemFolder(system)) return false;
    const size_t systemLength = WideLength(system);
    return !(WideCompareNoCaseN(root, system, systemLength) == 0 &&
             (root[systemLength] == 0 || root[systemLength] == u'\\'));
}

// The machine's own settings root: the default one, or a folder the administrators own (made by an
// install) where a settings root may lie. A folder a user made (her own settings folder, say) is
// never re-secured as shared.
bool IsMachineOwnRoot(const WCHAR* root) {
    if (!IsSettingsRootPlace(root)) return false;
    WCHAR machineDefault[kPathChars] = {};
    if (PlaceDefaultRoot(machineDefault, kPathChars) != 0 && WideCompareNoCase(root, machineDefault) == 0) return true;
    return IsOwnedByAdministrators(root);
}

}  // namespace

UINT QuerySystemDirectory(WCHAR* buffer, UINT capacity, const PrinterContext*) {
    WCHAR system[kPathChars + 1] = {};
    if (!ReadSystemFolder(system)) return PlaceText(buffer, capacity, u"");
    return PlaceText(buffer, capacity, system);
}

UINT GetMachineSettingsDirectory(WCHAR* buffer, UINT capacity, const PrinterContext* context) {
    if (IsWindows2000OrLater()) return GetSettingsRootDirectory(buffer, capacity);
    return QuerySystemDirectory(buffer, capacity, context);
}

UINT GetSettingsRootDirectory(WCHAR* buffer, UINT capacity) {
    WCHAR configured[kPathChars + 1] = {};
    if (ReadDriverRegistryValue(kRootRegistryValue, configured, kPathChars * sizeof(WCHAR)) &&
        configured[0] != 0)
        return PlaceText(buffer, capacity, configured);
    return PlaceDefaultRoot(buffer, capacity);
}

UINT GetDefaultSettingsRoot(WCHAR* buffer, UINT capacity) { return PlaceDefaultRoot(buffer, capacity); }

UINT GetUserSettingsDirectory(WCHAR* buffer, UINT capacity, const PrinterContext* context) {
    const WCHAR* cached = context && context->workArea ? context->workArea->settingsIniPath : nullptr;
    if (IsFullPath(cached)) {
        WCHAR folder[kPathChars + 1] = {};
        WideCopyN(folder, std::size(folder), cached);
        if (WCHAR* lastBackslash = const_cast<WCHAR*>(WideFindLastChar(folder, u'\\'))) *lastBackslash = 0;
        return PlaceText(buffer, capacity, folder);
    }
    return GetProfileSettingsDirectory(buffer, capacity);
}

UINT GetProfileSettingsDirectory(WCHAR* buffer, UINT capacity) {
    WCHAR profile[kPathChars + 1] = {};
    if (!QueryUserProfileDirectory(profile, kPathChars + 1) || profile[0] == 0)
        return PlaceText(buffer, capacity, u"");
    if (IsWindows2000OrLater()) return PlaceJoined(buffer, capacity, {profile, u"\\", kRootFolderName});
    WCHAR system[kPathChars + 1] = {};
    if (!ReadSystemFolder(system)) return PlaceText(buffer, capacity, u"");
    return PlaceJoined(buffer, capacity,
                       {system, u"\\", kLegacyVendorFolder, u"\\", kRootFolderName, u"\\",
                        FindFileNamePart(profile)});
}

bool IsContextInUserScope(const PrinterContext* context) {
    if (!context) return false;
    const bool machineForced = context->workArea && (context->workArea->accessWord & kAccessMachineScope);
    return !machineForced && IsPerUserSettingsMode(context->printer);
}

bool BuildDefaultPresetPath(WCHAR* destination, const WCHAR* settingsFilePath, UINT capacity,
                            const PrinterContext* context) {
    if (!destination || !settingsFilePath || capacity == 0) return false;
    WCHAR folder[kPathChars + 1] = {};
    const UINT folderLength = IsContextInUserScope(context)
                                  ? GetUserSettingsDirectory(folder, kPathChars + 1, context)
                                  : GetMachineSettingsDirectory(folder, kPathChars + 1, context);
    if (folderLength == 0) return false;
    WCHAR joined[kPathChars + 1] = {};
    if (PlaceJoined(joined, std::size(joined), {folder, u"\\", FindFileNamePart(settingsFilePath)}) == 0)
        return false;
    WCHAR preset[kPathChars] = {};
    if (!ReplaceFileExtension(preset, joined, u"tsr")) return false;
    return PlaceText(destination, capacity, preset) != 0;
}

bool CreateSettingsRootDirectory(HANDLE) {
    WCHAR root[kPathChars] = {};
    if (GetSettingsRootDirectory(root, kPathChars) == 0) return false;
    const bool made = CreateDirectoryW(root, nullptr) != FALSE;
    const bool created = made || GetLastError() == ERROR_ALREADY_EXISTS;
    // Only a folder the install makes, or the machine's own root, becomes the shared root: an existing
    // folder of a user's keeps its owner and access list, and a folder no settings root may be
    // (a system folder) is never opened to every user.
    if ((made && IsSettingsRootPlace(root)) || IsMachineOwnRoot(root)) {
        SetFileAttributesW(root, FILE_ATTRIBUTE_HIDDEN);
        SetAdministratorsOwner(root, kSecurityPathOnly);
        GrantSharedFolderAccess(root, kSecurityPathOnly);
    }
    return created;
}

bool CreateSettingsRootForPrinter(const PrinterContext* context) {
    return CreateSettingsRootDirectory(PrinterHandleOf(context));
}

bool RemoveSettingsRootDirectory(HANDLE) {
    WCHAR root[kPathChars] = {};
    if (GetDefaultSettingsRoot(root, kPathChars) == 0) return false;
    if (!DeleteFolderContents(root)) return false;
    return RemoveDirectoryW(root) != FALSE;
}

bool RepairSettingsSecurity(const PrinterContext* context) {
    if (!IsWindows2000OrLater()) return CreateBidiCacheFile(context);
    WCHAR root[kPathChars] = {};
    if (GetSettingsRootDirectory(root, kPathChars) == 0) return false;
    if (!IsMachineOwnRoot(root)) return false;
    // Only what the machine made is re-secured: a file a user made keeps her ownership and list (made
    // the administrators' while she may still rewrite it, it would pass for theirs). The access lists
    // go first: each file's list names its owner before a file the system made is handed to the
    // administrators.
    const bool granted = GrantSharedFolderAccess(root, kSecurityPathAndFiles);
    SetAdministratorsOwner(root, kSecurityPathAndFiles);
    return granted;
}

}  // namespace tavl
