// Building and releasing a device record: DrvEnablePDEV, DrvCompletePDEV, DrvDisablePDEV.
#include <cstring>

#include "common/context/printer_context_open.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "gr2k/device_info.h"
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/escapes/escape_codes.h"
#include "gr2k/render_settings.h"
#include "gr2k/renderer_module.h"
#include "gr2k/renderer_needs.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

constexpr uint32_t kRendererOpenAccess = 0x10000;
constexpr uint32_t kRendererMergeFlags = 0x10008;
constexpr LONG_PTR kDriverTypeWithoutDeviceFonts = 1;
constexpr DWORD kFallbackMajorVersion = 5;

DeviceRecord* AsRecord(DHPDEV device) { return reinterpret_cast<DeviceRecord*>(device); }

// A new zero-filled record in a new pool, with its magics, printer and module; null when memory
// is short.
DeviceRecord* CreateDeviceRecord(HANDLE printer) {
    DeviceMemoryPool* pool = CreateDevicePool();
    if (!pool) return nullptr;
    auto* record = static_cast<DeviceRecord*>(AllocFromPool(pool, sizeof(DeviceRecord)));
    if (!record) {
        DestroyDevicePool(pool);
        return nullptr;
    }
    std::memset(static_cast<void*>(record), 0, sizeof(DeviceRecord));
    record->pool = pool;
    record->headMagic = kDeviceRecordMagic;
    record->tailMagic = kDeviceRecordMagic;
    record->printer = printer;
    record->stream.ownerHandle = printer;
    record->module = GetRendererModule();
    return record;
}

// The application's device mode as a zero-filled pool copy of the full device mode's size, holding
// as much of it as the driver ever reads (its sizes stay as announced); true without one.
bool CopyDevMode(DeviceRecord* record, const DEVMODEW* devMode) {
    if (!devMode) return true;
    auto* copy = static_cast<DEVMODEW*>(AllocFromPool(record->pool, GetFullDevModeSize()));
    if (!copy) return false;
    std::memset(static_cast<void*>(copy), 0, GetFullDevModeSize());
    std::memcpy(copy, devMode, ReadableCallerDevModeBytes(devMode));
    record->devModeCopy = copy;
    return true;
}

// The device fonts: none in raster mode or for driver type 1, else the module's font table.
void LoadDeviceFonts(DeviceRecord* record, DEVINFO* devInfo, ULONG devInfoSize) {
    uint32_t count = 0;
    if (record->rasterMode == 0 &&
        GetItemValue(record->context, kSettingDriverType) != kDriverTypeWithoutDeviceFonts) {
        record->deviceFontTable = LoadDeviceFontTable(record, record->module, &count);
        if (!record->deviceFontTable) count = 0;
    }
    record->deviceFontCount = count;
    if (devInfoSize >= offsetof(DEVINFO, cFonts) + sizeof devInfo->cFonts) devInfo->cFonts = count;
}

void ReadOsVersion(DeviceRecord* record) {
    record->osVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    if (!GetVersionExW(&record->osVersion)) record->osVersion.dwMajorVersion = kFallbackMajorVersion;
}

// Steps 2 to 8 of enabling: false ends in failure.
bool CompleteDeviceRecord(DeviceRecord* record, const DEVMODEW* devMode, ULONG patternCount, HSURF* patterns,
                          ULONG gdiInfoSize, GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo) {
    record->context = OpenPrinterContext(record->printer, record->printer, nullptr, kRendererOpenAccess);
    if (!record->context) return false;
    if (!MergeInputDevMode(record->context, reinterpret_cast<const DriverDevMode*>(devMode), kRendererMergeFlags))
        return false;
    if (!CopyDevMode(record, devMode)) return false;
    ReadRenderSettings(record);
    FillGdiInfo(record, gdiInfoSize, gdiInfo);
    const ULONG patternSize = gdiInfoSize >= offsetof(GDIINFO, ulHTPatternSize) + sizeof(ULONG)
                                  ? gdiInfo->ulHTPatternSize
                                  : HalftonePatternSize(record->resolution, record->resolution, 0);
    if (!FillDevInfo(record, devInfoSize, devInfo, patternSize)) return false;
    LoadDeviceFonts(record, devInfo, devInfoSize);
    if (patterns) std::memset(patterns, 0, sizeof(HSURF) * patternCount);
    record->clipCache = CreateClipCache(record);
    if (!record->clipCache) return false;
    ReadOsVersion(record);
    return true;
}

}  // namespace

void ReleaseDeviceRecord(DeviceRecord* record) {
    if (record->devModeCopy) {
        FreeToPool(record->pool, record->devModeCopy);
        record->devModeCopy = nullptr;
    }
    record->module = nullptr;
    if (record->context) {
        ClosePrinterContext(record->context);
        record->context = nullptr;
    }
    DestroyDevicePool(record->pool);
}

DHPDEV DrvEnablePDEV(DEVMODEW* devMode, LPWSTR, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                     ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV, LPWSTR, HANDLE printer) {
    // The engine's records are written within the sizes it gives; a record missing behind a size
    // has no room at all.
    if ((!gdiInfo && gdiInfoSize != 0) || (!devInfo && devInfoSize != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DeviceRecord* record = CreateDeviceRecord(printer);
    if (!record) return nullptr;
    if (!record->module || !CompleteDeviceRecord(record, devMode, patternCount, patterns, gdiInfoSize,
                                                 reinterpret_cast<GDIINFO*>(gdiInfo), devInfoSize, devInfo)) {
        if (record->palette) EngDeletePalette(record->palette);
        ReleaseDeviceRecord(record);
        return nullptr;
    }
    return reinterpret_cast<DHPDEV>(record);
}

void DrvCompletePDEV(DHPDEV device, HDEV engineDevice) {
    DeviceRecord* record = AsRecord(device);
    if (!IsValidDeviceRecord(record)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    record->engineDevice = engineDevice;
}

void DrvDisablePDEV(DHPDEV device) {
    DeviceRecord* record = AsRecord(device);
    if (!IsValidDeviceRecord(record)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    if (record->clipCache) FreeClipCache(record, record->clipCache);
    record->clipCache = nullptr;
    if (record->palette) EngDeletePalette(record->palette);
    record->palette = nullptr;
    if (record->deviceFontTable) FreeDeviceFontTable(record, record->deviceFontTable);
    record->deviceFontTable = nullptr;
    // The context may be parked for the next device context: the passwords set on this one go with it.
    WipeEscapeSecrets(*record);
    ReleaseDeviceRecord(record);
}

}  // namespace tavl::gr
