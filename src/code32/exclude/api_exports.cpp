// The TAVLDrv exports: handle life, levels, support bitmaps and the fronts of the item calls.
#include "exclude/api_exports.h"

#include <cstring>
#include <string>

#include "common/base/memory.h"
#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/dm_state_flags.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/build_switches.h"
#include "common/paper/stamp_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/system_tests.h"
#include "exclude/api_all_caps.h"
#include "exclude/api_caps_items.h"
#include "exclude/api_devmode.h"
#include "exclude/api_session.h"
#include "exclude/api_support.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/exc_session.h"
#include "exclude/status/status_items.h"
#include "exclude/status/status_table.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"

namespace tavl::exc {
namespace {

constexpr int32_t kVersionUnknown = -1;
constexpr int32_t kUserCodeLevel = 3;
// A driver level up to this one becomes the effective level too when a printer is checked.
constexpr int32_t kHighestLevelSetByCheck = 3;
constexpr uint32_t kApiQualitySlot = 128;
constexpr uint32_t kFirstQualityEntry = 0;
constexpr uint16_t kQualitySlotNameString = 13001;
constexpr uint16_t kSettingWmCharName = 847;
constexpr uint16_t kEnablePresetNo = 37;

ApiSession* SessionOf(TAVLDrvHandle* handle) { return reinterpret_cast<ApiSession*>(handle); }

// The model INI's "TAVLAPIVer" of the named printer; -1 without one.
int32_t ReadModelApiVersion(const char* printerName) {
    WCHAR name[260];
    if (!WidePrinterName(printerName, name)) return kVersionUnknown;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name, &printer, nullptr)) return kVersionUnknown;
    WCHAR path[261] = {};
    CopyModelIniPath(printer, path);
    ClosePrinter(printer);
    if (!path[0]) return kVersionUnknown;
    return static_cast<int32_t>(GetPrivateProfileIntW(u"TAVLAPI", u"TAVLAPIVer", kVersionUnknown, path));
}

// The handle's bitmaps: the model's ids that have an enabled row at the handle's driver level.
void BuildApiSupportBitmaps(ApiSupportBitmaps& support) {
    const int32_t level = support.driverLevel;
    std::memset(support.capsBits, 0, sizeof support.capsBits);
    std::memset(support.statusBits, 0, sizeof support.statusBits);
    const uint8_t* caps = GetModelApiSupportBits(0);
    for (uint32_t id = 1; caps && id <= kHighestCapsId; ++id) {
        const ApiCapsItem* row = FindApiCapsItem(level, id);
        if (row && row->enabled && TestIdBit(caps, kIdBitmapBytes, id)) SetIdBit(support.capsBits, kIdBitmapBytes, id);
    }
    const uint8_t* status = GetModelApiSupportBits(1);
    for (uint32_t id = 1; status && id <= kHighestStatusId; ++id) {
        const ApiStatusItem* row = FindApiStatusItem(level, id);
        if (row && row->enabled && TestIdBit(status, kIdBitmapBytes, id)) SetIdBit(support.statusBits, kIdBitmapBytes, id);
    }
}

// The model's level of the printer (TAVLDrvCheckAPIVer's answer), left in the process's levels:
// its driver level, and its effective level when the level is 3 or below.
int32_t CheckApiLevel(const char* printerName) {
    int32_t level = ReadModelApiVersion(printerName);
    if (level == kVersionUnknown) level = IsUserCodeEnabled() ? kUserCodeLevel : 0;
    level = ClampApiLevel(level);
    ProcessApiSupport().driverLevel = level;
    if (level <= kHighestLevelSetByCheck) ProcessApiSupport().effectiveLevel = level;
    return level;
}

// The extension: status locks sized by the driver level's highest status id, the enable-time copy
// of the work buffer and a cleared last error.
void CreateExtension(ApiSession* session) {
    session->extension.reset(static_cast<ApiSessionExtension*>(AllocMemory(sizeof(ApiSessionExtension))));
    if (!session->extension) return;
    new (session->extension.get()) ApiSessionExtension{};
    const uint32_t rows = GetApiLevelCounts(ApiItemKind::Status, session->support.driverLevel).secondBlock;
    session->extension->statusLocks = AllocArrayBlock<uint8_t>(size_t{rows} * kStatusLockBytes);
    session->extension->statusLockRows = session->extension->statusLocks ? rows : 0;
    session->extension->savedQualityDevMode = AllocDriverDevMode();
    SaveApiQualityData(session);
    session->extension->lastError = 0;
}

void DestroySession(ApiSession* session) {
    if (!session) return;
    if (session->extension) {
        session->extension->~ApiSessionExtension();
        FreeMemory(session->extension.release());
    }
    if (session->context) {
        ClosePrinterContext(session->context);
        FlushContextCache(1);
    }
    session->~ApiSession();
    FreeMemory(session);
}

// The API's quality slot: the first quality entry's file name with the character before the last
// '.' made 'y', under "QualityList128", with the slot's name.
void CreateApiQualitySlot(PrinterContext* context) {
    const WCHAR* section = GetPrinterSection(context);
    const WCHAR* path = GetSettingsIniPath(context);
    if (!section || !path || !path[0]) return;
    WCHAR key[32] = {};
    MakeQualityKey(key, static_cast<int>(kFirstQualityEntry));
    WCHAR value[261] = {};
    GetPrivateProfileStringW(section, key, u"", value, 260, path);
    std::u16string file(value);
    const size_t dot = file.rfind(u'.');
    if (dot == std::u16string::npos) return;
    if (dot > 0) file[dot - 1] = u'y';
    MakeQualityKey(key, static_cast<int>(kApiQualitySlot));
    // Through the bounded key write: the shared settings INI never grows past its bound.
    WriteIniString(section, key, file.c_str(), path);
    WCHAR name[261] = {};
    LoadDriverString(context, kQualitySlotNameString, name, 260, ExpandValue::No);
    const std::u16string nameKey = std::u16string(key) + u"Name";
    WriteIniString(section, nameKey.c_str(), name, path);
}

void CreateApiStamp(PrinterContext* context) {
    // The test and the write under the lock every status set holds around its store writes: a
    // watermark another handle or process sets between the two is never overwritten with stamp 0.
    const SettingsLock lock(context);
    if (HasApiStamp(context)) return;
    PushDevMode(context);
    ApplyStamp(context, 0);
    // The empty text: a null value zeroes the whole field.
    SetItemValue(context, kSettingWmCharName, 0);
    SaveStamp(context, kApiStampNumber);
    PopDevMode(context, true);
}

}  // namespace
}  // namespace tavl::exc

using namespace tavl;
using namespace tavl::exc;

extern "C" int TAVLDrvCheckAPIVer(const char* printerName) {
    if (!printerName || !printerName[0]) return 0;
    return CheckApiLevel(printerName);
}

extern "C" TAVLDrvHandle* TAVLDrvEnable(const char* printerName) {
    if (!printerName || !printerName[0]) return nullptr;
    auto* session = static_cast<ApiSession*>(AllocMemory(sizeof(ApiSession)));
    if (!session) return nullptr;
    new (session) ApiSession{};
    // The handle's own levels: its printer's level, and the process's effective level as that
    // check leaves it; the bitmaps are built for the printer's level.
    const int32_t level = CheckApiLevel(printerName);
    session->support.driverLevel = level;
    session->support.effectiveLevel = level <= kHighestLevelSetByCheck ? level : ProcessApiSupport().effectiveLevel.load();
    BuildApiSupportBitmaps(session->support);
    WCHAR name[260];
    HANDLE printer = nullptr;
    if (!WidePrinterName(printerName, name) || !OpenPrinterW(name, &printer, nullptr)) {
        DestroySession(session);
        return nullptr;
    }
    const LONG size = DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
    if (size > 0) {
        MemoryBlock<BYTE[]> current = AllocArrayBlock<BYTE>(static_cast<size_t>(size));
        if (current) DocumentPropertiesW(nullptr, printer, name, reinterpret_cast<DEVMODEW*>(current.get()), nullptr, DM_OUT_BUFFER);
    }
    session->context = OpenPrinterContext(printer, printer, nullptr, kApiAccessWord);
    if (!session->context) {
        ClosePrinter(printer);
        DestroySession(session);
        return nullptr;
    }
    // The handle's settings are a copy of the stored ones: without them they would be the model's
    // defaults.
    if (IsSettingsIniRefused(session->context)) {
        CloseApiSpoolerPrinter(session, printer);
        DestroySession(session);
        SetLastError(kErrorFileTooLarge);
        return nullptr;
    }
    PrinterContext* context = session->context;
    ResetShiftItemsWithoutRange(context);
    std::memcpy(session->printerName, name, sizeof name);
    CreateExtension(session);
    InitDmStateFlags(context);
    if (IsWindows2000OrLater()) {
        SetDmOsClassNew(context);
    } else {
        SetDmOsClassOld(context);
    }
    CreateApiQualitySlot(context);
    CreateApiStamp(context);
    BindControlImageItem(kEnablePresetNo, context);
    CloseApiSpoolerPrinter(session, printer);
    return reinterpret_cast<TAVLDrvHandle*>(session);
}

extern "C" int TAVLDrvInit(TAVLDrvHandle* handle, const TAVLDrvVersion* version) {
    ApiSession* session = SessionOf(handle);
    if (!session || !version) return 0;
    // The caller's version is unsigned: anything above 12 leaves the driver level. The handle
    // works at the new level; the process keeps it for handles enabled later, until their own
    // TAVLDrvInit. No other open handle changes.
    const int32_t driverLevel = session->support.driverLevel;
    const int32_t level = version->apiVersion < static_cast<uint32_t>(driverLevel) ? static_cast<int32_t>(version->apiVersion)
                                                                                   : driverLevel;
    session->support.effectiveLevel = level;
    ProcessApiSupport().effectiveLevel = level;
    return 1;
}

extern "C" intptr_t TAVLDrvGetCaps(TAVLDrvHandle* handle, uint32_t id, void* buffer) {
    ApiSession* session = SessionOf(handle);
    if (!session) return -1;
    if (id == TAVLDRV_CAPS_STATUS_BITMAP) return GetStatusSupportBitmap(session, static_cast<uint8_t*>(buffer));
    if (id == TAVLDRV_CAPS_ALL) {
        // The record holds the lists read from the settings INI.
        if (RefuseWhileSettingsFileTooLarge(session)) return -1;
        return reinterpret_cast<intptr_t>(BuildAllCaps(session));
    }
    if (id == TAVLDRV_CAPS_FREE_ALL) {
        FreeAllCaps(static_cast<TAVLDrvAllCaps*>(buffer));
        return 1;
    }
    if (!TestIdBit(session->support.capsBits, kIdBitmapBytes, id)) return 0;
    return DispatchApiCaps(session, id, buffer);
}

extern "C" int TAVLDrvGetStatus(TAVLDrvHandle* handle, uint32_t id, void* record, uint32_t version) {
    ApiSession* session = SessionOf(handle);
    if (!session) return -1;
    if (!TestIdBit(session->support.statusBits, kIdBitmapBytes, id)) {
        SetApiLastError(session, kApiErrorUnsupportedStatus);
        return -1;
    }
    return GetStatusItem(session, id, static_cast<uint8_t*>(record), version);
}

extern "C" int TAVLDrvSetStatus(TAVLDrvHandle* handle, uint32_t id, void* record, void* report, uint32_t mode) {
    ApiSession* session = SessionOf(handle);
    if (!session) return -1;
    if (!TestIdBit(session->support.statusBits, kIdBitmapBytes, id)) {
        SetApiLastError(session, kApiErrorUnsupportedStatus);
        return -1;
    }
    return SetStatusItem(session, id, static_cast<uint8_t*>(record), static_cast<uint8_t*>(report), mode);
}

extern "C" int TAVLDrvGetDevmode(TAVLDrvHandle* handle, uint32_t flags, void* buffer) {
    return GetApiDevMode(SessionOf(handle), flags, buffer);
}

extern "C" int TAVLDrvGetDevmodeEx(TAVLDrvHandle* handle, uint32_t flags, void* buffer, const void* devmode, void*) {
    return GetApiDevModeEx(SessionOf(handle), flags, buffer, devmode);
}

extern "C" int TAVLDrvSaveQualityData(TAVLDrvHandle* handle) { return SaveApiQualityData(SessionOf(handle)); }

extern "C" int TAVLDrvRestoreQualityData(TAVLDrvHandle* handle) { return RestoreApiQualityData(SessionOf(handle)); }

extern "C" int TAVLDrvGetLastError(TAVLDrvHandle* handle) { return GetApiLastError(SessionOf(handle)); }

extern "C" int TAVLDrvDisable(TAVLDrvHandle* handle) {
    DestroySession(SessionOf(handle));
    return 1;
}
