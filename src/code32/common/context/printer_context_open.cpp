// Opening a printer context in its fixed order, closing it into the context cache or destroying
// it, and the device-mode snapshot.
#include "common/context/printer_context_open.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "common/context/context_cache.h"
#include "common/model_tables/context_template.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/font_list_handles.h"
#include "common/base/memory.h"
#include "common/model_image/model_image_cache.h"
#include "common/model_tables/model_record.h"
#include "common/base/owned_handles.h"
#include "common/model_tables/page_table.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/job_control/job_control.h"
#include "common/library_variant/library_variant.h"
#include "common/system/printer_identity.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_persistence.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/spooler_queries.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

constexpr uint32_t kJobControlPrinterDataMask = 14494;
constexpr uint32_t kJobControlUserCodeMask = 1;

// A context and everything it owns. The context's table pointers point into the blocks below, so
// the record is never copied or moved; destroying it frees every block, the device mode included.
struct OwnedContext final : PrinterContext {
    OwnedContext() : PrinterContext{} {}
    OwnedContext(const OwnedContext&) = delete;
    OwnedContext& operator=(const OwnedContext&) = delete;
    ~OwnedContext() { FreeMemory(devMode); }

    SettingItemTable settingTable{};
    MemoryBlock<SettingItem[]> settingRows;
    PageTable pageTable{};
    MemoryBlock<PageRecord[]> pageRows;
    std::unique_ptr<MemoryBlock<ControlRecord[]>[]> controlArrays;
    MemoryBlock<ModelRecord> modelRecordCopy;
    std::unique_ptr<ContextWorkArea> workAreaBlock;
};

OwnedContext* OwnerOf(PrinterContext* context) { return static_cast<OwnedContext*>(context); }

bool CloneSettingTable(OwnedContext& owner, const SettingItemTable* source) {
    if (source == nullptr || source->count <= 0 || source->rows == nullptr) return false;
    const auto count = static_cast<size_t>(source->count);
    owner.settingRows = AllocArrayBlock<SettingItem>(count);
    if (!owner.settingRows) return false;
    std::copy_n(source->rows, count, owner.settingRows.get());
    owner.settingTable = SettingItemTable{source->count, owner.settingRows.get()};
    owner.settingItems = &owner.settingTable;
    return true;
}

// The page rows and every page's control array; controls bound to a setting are bound to the
// context's own row of that setting. Needs the setting table cloned first.
bool ClonePageTable(OwnedContext& owner, const PageTable* source) {
    if (source == nullptr || source->count <= 0 || source->rows == nullptr) return false;
    const auto count = static_cast<size_t>(source->count);
    owner.pageRows = AllocArrayBlock<PageRecord>(count);
    owner.controlArrays.reset(new (std::nothrow) MemoryBlock<ControlRecord[]>[count]);
    if (!owner.pageRows || !owner.controlArrays) return false;
    std::copy_n(source->rows, count, owner.pageRows.get());
    for (size_t i = 0; i < count; ++i) {
        PageRecord& page = owner.pageRows[i];
        if (page.controls == nullptr || page.controlCount == 0) {
            page.controls = nullptr;
            page.controlCount = 0;
            continue;
        }
        MemoryBlock<ControlRecord[]>& controls = owner.controlArrays[i];
        controls = AllocArrayBlock<ControlRecord>(page.controlCount);
        if (!controls) return false;
        std::copy_n(page.controls, page.controlCount, controls.get());
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            ControlRecord& control = controls[c];
            if (control.setting) control.setting = FindSettingItem(&owner, control.setting->settingId);
        }
        page.controls = controls.get();
    }
    owner.pageTable = PageTable{source->count, owner.pageRows.get()};
    owner.pages = &owner.pageTable;
    return true;
}

bool CloneModelRecord(OwnedContext& owner, const ModelRecord* source) {
    if (source == nullptr) return false;
    owner.modelRecordCopy.reset(static_cast<ModelRecord*>(AllocMemory(sizeof(ModelRecord))));
    if (!owner.modelRecordCopy) return false;
    *owner.modelRecordCopy = *source;
    owner.modelRecord = owner.modelRecordCopy.get();
    return true;
}

// The work area with its device-mode stack and snapshot buffers, zero-filled.
bool CreateWorkArea(OwnedContext& owner) {
    owner.workAreaBlock.reset(new (std::nothrow) ContextWorkArea{});
    if (!owner.workAreaBlock) return false;
    ContextWorkArea& area = *owner.workAreaBlock;
    const uint32_t devModeBytes = GetDevModeBufferSize();
    for (MemoryBlock<BYTE[]>& buffer : area.devModeStack) {
        buffer = AllocArrayBlock<BYTE>(devModeBytes);
        if (!buffer) return false;
    }
    area.devModeSnapshot = AllocArrayBlock<BYTE>(devModeBytes);
    if (!area.devModeSnapshot) return false;
    owner.workArea = &area;
    return true;
}

// Steps that only allocate: the record cloned from the template with its own tables and work area.
// Null when any allocation fails; what was built is freed with the record.
std::unique_ptr<OwnedContext> BuildContextRecord(HANDLE printer, HANDLE driverHandle) {
    std::unique_ptr<OwnedContext> owner(new (std::nothrow) OwnedContext());
    if (!owner) return nullptr;
    const PrinterContext& source = GetContextTemplate();
    static_cast<PrinterContext&>(*owner) = source;
    // The template's device mode, image and resource DLLs are never carried into a context.
    owner->devMode = nullptr;
    owner->modelImage = nullptr;
    owner->languageResourceDll = nullptr;
    owner->bitmapResourceDll = nullptr;
    owner->languageResourceCode = nullptr;
    owner->retiredLanguageDll = nullptr;
    owner->settingItems = nullptr;
    owner->pages = nullptr;
    owner->modelRecord = nullptr;
    owner->workArea = nullptr;
    owner->printer = printer;
    owner->driverHandle = driverHandle;
    // A library without pages keeps the template's page table: nothing of it is ever changed there.
    const bool sharesPages = GetLibraryVariant().sharesTemplatePages;
    if (sharesPages) owner->pages = source.pages;
    if (!CloneSettingTable(*owner, source.settingItems) || (!sharesPages && !ClonePageTable(*owner, source.pages)) ||
        !CloneModelRecord(*owner, source.modelRecord) || !CreateWorkArea(*owner)) {
        return nullptr;
    }
    return owner;
}

bool HasModelImageKind(uint16_t kind) { return kind <= kContextKindInstallAlt; }

// A full context whose printer's install INI section has "DrvInstSet" sends the printer's job
// values to the job-control library once, then clears the marker.
void ExportPendingInstallJobValues(PrinterContext* context) {
    const WCHAR* iniPath = GetMachineInstallIniPath(context);
    const WCHAR* section = GetPrinterName(context);
    if (!IsDrvInstSet(iniPath, section)) return;
    LoadJobControlItemsFromPrinterData(context, kJobControlPrinterDataMask);
    ExportJobControlItems(context, kJobControlPrinterDataMask);
    if (ReadSettingByFieldName(context->printer, context, FindSettingItem(context, kSettingUserCode))) {
        ExportJobControlItems(context, kJobControlUserCodeMask);
    }
    MarkDrvInstSet(iniPath, section, 0);
}

uint32_t AdjustAccessWord(uint32_t accessWord) {
    if (IsInstallingFlagSet()) accessWord |= kAccessMachineScope;
    // The rendering library's request word is kept under its own bit.
    return accessWord == kAccessRendererRequest ? kAccessRenderer : accessWord;
}

}  // namespace

PrinterContext* OpenPrinterContext(HANDLE printer, HANDLE driverHandle, void* reserved, uint32_t accessWord) {
    return CreatePrinterContext(printer, driverHandle, reserved, 0, accessWord);
}

PrinterContext* OpenPrinterContextEx(HANDLE printer, HANDLE driverHandle, void* reserved, uint16_t kindAndFlags,
                                     uint32_t accessWord) {
    return CreatePrinterContext(printer, driverHandle, reserved, kindAndFlags, accessWord);
}

PrinterContext* CreatePrinterContext(HANDLE printer, HANDLE driverHandle, void*, uint16_t kindAndFlags,
                                     uint32_t accessWord) {
    accessWord = AdjustAccessWord(accessWord);
    if (PrinterContext* parked = TakeCachedContext(printer, kindAndFlags, accessWord)) return parked;

    std::unique_ptr<OwnedContext> owner = BuildContextRecord(printer, driverHandle);
    if (!owner) return nullptr;
    const auto kind = static_cast<uint16_t>(kindAndFlags & 0xFF);
    ContextWorkArea& area = *owner->workArea;
    area.useMutex = (kindAndFlags & kOpenNoMutex) ? 0 : 1;
    area.testAdministrator = (kindAndFlags & kOpenSkipAdminTest) ? 0 : 1;
    area.contextKind = kind;
    area.openKindAndFlags = kindAndFlags;
    area.accessWord = accessWord;

    PrinterContext* context = owner.release();
    if (kind == kContextKindFull || kind == kContextKindInstall || kind == kContextKindInstallAlt) {
        GetDriverName(context);
    }
    InitLanguageSection(context);
    area.layoutWord = 0;
    area.loadStatus = 0;
    area.presetWord = 0;
    LoadFeatureModules(context);
    if (!HasModelImageKind(kind)) return context;

    context->modelImage = GetModelImage(context);
    if (context->modelImage == nullptr) {
        FreePrinterContext(context, 0);
        return nullptr;
    }
    AllocConditionStack(context);
    context->devMode = CreateContextDevMode(context, kind);
    if (kind == kContextKindFull || (kindAndFlags & kOpenLoadAllSettings)) LoadAllSettingsWithBidi(context);
    // Only the interface library runs install work when it opens a context; the renderer and the
    // application library leave the pending export to it.
    if (kind == kContextKindFull && !GetLibraryVariant().skipsFirstOpenInstallWork) {
        ExportPendingInstallJobValues(context);
    }
    TakeDevModeSnapshot(context);
    return context;
}

void ClosePrinterContext(PrinterContext* context) { DestroyPrinterContext(context, 0); }

void ClosePrinterContextEx(PrinterContext* context, uint16_t keep) { DestroyPrinterContext(context, keep); }

void DestroyPrinterContext(PrinterContext* context, uint16_t keep) {
    if (context == nullptr) return;
    PrinterContext* victim = CacheContext(context, keep);
    // A displaced occupant of the cache is destroyed in full, whatever keep says of the closing one.
    if (victim) FreePrinterContext(victim, victim == context ? keep : 0);
}

void FreePrinterContext(PrinterContext* context, uint16_t keep) {
    if (context == nullptr) return;
    LeaveContextSlot(context);
    FreeDevModeSnapshot(context);
    if (context->workArea) context->workArea->devModeSnapshot.reset();
    if (keep == 0) FreeFontItemBuffers(context);
    FreeResourceDlls(context);
    if (context->modelImage) FreeConditionStack(context);
    UnloadFeatureModules(context);
    delete OwnerOf(context);
}

WCHAR* QueryPrinterName(HANDLE printer) {
    const MemoryBlock<BYTE[]> block(GetPrinterInfo(printer, 2));
    if (!block) return nullptr;
    PRINTER_INFO_2W info;
    std::memcpy(&info, block.get(), sizeof info);
    if (info.pPrinterName == nullptr) return nullptr;
    const size_t chars = WideLength(info.pPrinterName) + 1;
    auto* name = static_cast<WCHAR*>(AllocMemory(chars * sizeof(WCHAR)));
    if (name) WideCopyN(name, chars, info.pPrinterName);
    return name;
}

int TakeDevModeSnapshot(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || !context->workArea->devModeSnapshot ||
        context->devMode == nullptr) {
        return 0;
    }
    // Copies a previous snapshot held are released first, so a repeated snapshot leaks nothing.
    FreeDevModeSnapshot(context);
    std::memcpy(context->workArea->devModeSnapshot.get(), context->devMode, GetDevModeBufferSize());
    for (const FontListSetting& list : GetFontListSettings()) {
        const auto count = static_cast<int32_t>(GetItemValue(context, list.countId));
        const auto handle = static_cast<uint32_t>(GetItemValue(context, list.bufferId));
        const BYTE* rows = GetFontListBuffer(context, handle);
        uint32_t copy = 0;
        if (count > 0 && rows != nullptr) {
            const size_t bytes = static_cast<size_t>(count) * list.rowBytes;
            copy = AllocFontListBuffer(context, bytes);
            if (copy != 0) std::memcpy(GetFontListBuffer(context, copy), rows, std::min(bytes, GetFontListBufferSize(context, handle)));
        }
        SetSnapshotItemValue(context, list.countId, copy != 0 ? count : 0);
        SetSnapshotItemValue(context, list.bufferId, copy);
    }
    return 1;
}

int FreeDevModeSnapshot(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || !context->workArea->devModeSnapshot) return 0;
    for (const FontListSetting& list : GetFontListSettings()) {
        const auto handle = static_cast<uint32_t>(GetSnapshotItemValue(context, list.bufferId));
        if (handle == 0) continue;
        FreeFontListBuffer(context, handle);
        SetSnapshotItemValue(context, list.bufferId, 0);
    }
    return 1;
}

const WCHAR* GetFileLanguageSection(PrinterContext* context) { return GetLanguageSection(context); }

const WCHAR* GetCommonIniSection(PrinterContext* context) { return GetPrinterName(context); }

}  // namespace tavl
