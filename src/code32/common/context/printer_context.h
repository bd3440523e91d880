// The per-printer context every entry point works on, and its work area.
#pragma once

#include <cstdint>
#include <memory>

#include "common/context/ui_work_area.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/free_size_record.h"
#include "common/base/owned_handles.h"
#include "common/context/page_layer_state.h"
#include "common/job_control/job_control_client.h"
#include "common/user_code/user_code_client.h"
#include "platform/base/win_types.h"

struct DEVMODEW;

namespace tavl {

struct SettingItem;
struct SettingItemTable;
struct PageTable;
struct OptionKeyTable;
struct OptionValueTable;
struct MessageTable;
struct ModelRecord;
struct DriverDevMode;
struct ModelImage;
struct FeatureModuleCopy;

// Frees a context's copy of the feature modules with each module's private data.
struct FeatureModuleCopyDeleter {
    void operator()(FeatureModuleCopy* copy) const;
};

// Context kinds (low byte of the kind-and-flags argument of an open).
enum : uint16_t {
    kContextKindFull = 0,
    kContextKindInstall = 1,
    kContextKindInstallNoDriverName = 2,
    kContextKindInstallAlt = 3,
};
// Open flags (high byte of the kind-and-flags argument).
enum : uint16_t {
    kOpenNoMutex = 0x100,
    kOpenSkipAdminTest = 0x200,
    kOpenLoadAllSettings = 0x400,
};
// Access words: who opened the context.
enum : uint32_t {
    kAccessPropertySheets = 0x80000000u,
    kAccessRenderer = 0x20000000u,
    kAccessDocumentPropertiesNoUi = 0x2000000u,
    kAccessDeviceCapabilities = 0x1000000u,
    kAccessApplicationApi = 0x200000u,
    kAccessExcExports = 0x100000u,
    kAccessMachineScope = 0x40000u,
    kAccessRendererRequest = 0x10000u,
};

constexpr size_t kPathChars = 260;
constexpr size_t kNameSlotChars = 261;
constexpr size_t kScratchTextChars = 1025;
constexpr size_t kDevModeStackDepth = 3;
constexpr size_t kConditionStackEntries = 256;
constexpr size_t kComputedInputSlots = 55;
constexpr size_t kPresetKeepBufferCount = 16;  // one per preset entry 0-15

// One zero-filled block per context; each group of members belongs to the area that uses it. The
// blocks it owns are released with it, so a new work area is value-initialised (all zeros) rather
// than copied from the template's.
// The common-module INI's values of a printer and the regional defaults, in their order.
struct CommonModuleValues {
    uint8_t userCodeInUse;
    uint8_t userCodeFixed;
    WCHAR userCode[9];
    uint16_t displayLanguage;
    uint16_t defaultPaper;
    uint16_t defaultUnit;
    uint16_t localeDigit;
};

struct ContextWorkArea {
    WCHAR settingsIniPath[kPathChars];
    uint16_t contextKind;
    WCHAR languageSection[32];
    WCHAR driverName[kNameSlotChars];  // a whole driver name, so registry look-ups by it work
    WCHAR modelName[33];
    WCHAR scratchText[kScratchTextChars];
    WCHAR printerName[kNameSlotChars];
    WCHAR modelIniPath[kNameSlotChars];
    WCHAR driverDirectory[kNameSlotChars];
    WCHAR machineInstallIniPath[kNameSlotChars];
    WCHAR installerIniPath[kNameSlotChars];
    HWND ownerWindow;
    uint32_t useMutex;        // 0 when opened with kOpenNoMutex
    uint32_t testAdministrator;  // 0 when opened with kOpenSkipAdminTest
    uint32_t accessWord;
    uint32_t loadStatus;                          // system error of the last failed transfer
    FreeSizeRecord freeSizes[kFreeSizeSlotCount];  // one per custom paper-size slot

    // The whole kind-and-flags argument the context was opened with; the context cache only hands
    // a parked context to an open that asks for the same.
    uint16_t openKindAndFlags;
    uint32_t openFlagsWord;  // the renderer sets 0x20000 while it reloads the settings at the start of a job
    uint32_t settingsDirty;  // 1 after any write through WriteItemValue
    // Device-mode stack: depth and buffers of the whole device mode, allocated at open.
    uint32_t devModeStackDepth;
    MemoryBlock<BYTE[]> devModeStack[kDevModeStackDepth];
    // Condition stack of the rules runtime: depth and kConditionStackEntries signed entries.
    int16_t conditionDepth;
    MemoryBlock<int32_t[]> conditionStack;
    // Three saved change-flag words, then the current one.
    uint32_t savedChangeFlags[3];
    uint32_t changeFlags;
    uint32_t mergeFlags;   // flags of the device-mode merge in progress
    uint32_t resolutionRuleCode;  // set by a feature module's resolution reply, used by the rules
    uint32_t layoutWord;   // page-layout state, cleared at open
    uint32_t presetWord;   // preset code state, cleared at open
    // Rows of the settings the computed settings read, one slot per input, filled on first use.
    const SettingItem* computedInputs[kComputedInputSlots];
    // Copy of the device mode that the settings store compares against when it saves; its
    // font-list settings hold handles of their own copies of the lists.
    MemoryBlock<BYTE[]> devModeSnapshot;
    // Buffers the font-list settings name by handle (their 4-byte fields never hold a pointer).
    FontListTable fontLists;
    // PresetKeepBuffers: per preset entry, the preset- and stamp-class settings' bytes as its last
    // apply left them, so that the next apply of the entry needs no file.
    MemoryBlock<BYTE[]> presetKeepBuffers[kPresetKeepBufferCount];
    // Feature modules: the context's copy of its library's rows, and the buffer the user interface
    // may hang here (with its companion word) for the modules to share.
    std::unique_ptr<FeatureModuleCopy, FeatureModuleCopyDeleter> featureModules;
    MemoryBlock<BYTE[]> moduleBuffer;
    uint32_t moduleBufferCompanion;
    // Job-control exchange: the context's hold on the job-control library.
    JobControlClient jobControl;
    // Install-time defaults: 1 when the install INI's user code was applied or emptied in this
    // context; the authentication values taken from the install INI (kInstallOverride* bits); 1
    // when the install gave the user code (read by the user-code provider).
    uint32_t installUserCodeSet;
    uint8_t installOverrideFlags;
    uint32_t installUserCodeGiven;
    // The user-code provider between the calls of a query, and the codes kept from the last one.
    UserCodeProviderClient userCodeClient;
    // CommonModuleValues: the per-printer values of the common-module INI and the regional rule.
    CommonModuleValues commonModule;
    // Property sheets: the common property-sheet interface's function and handle, the document
    // header's mode and device modes, and how the sheet is ending.
    LONG_PTR (*sheetCallback)(HANDLE sheetHandle, UINT function, LPARAM lParam1, LPARAM lParam2);
    HANDLE sheetHandle;
    uint32_t documentMode;
    const DEVMODEW* inputDevMode;
    DEVMODEW* outputDevMode;
    int32_t deviceSheetWritable;
    int32_t dialogAccepted;
    int32_t sheetApplied;
    uint16_t sheetKind;  // 1 document sheet, 2 device sheet
    // Document sheet: the whole device-mode buffer as it was after the device's default trays were
    // applied at INIT; empty when not taken.
    MemoryBlock<BYTE[]> bidiSnapshot;
    uint32_t optionPageFromRefresh;  // 1 while the preset refresh shows the OPTION page (setting 467 on)
    UiWorkArea ui;                   // shared by the page controls while they draw
    // Page dialogs: the first page of the open sheet to be initialised (only it runs the apply);
    // set from a page's WM_INITDIALOG until it is fitted, and while PSN_APPLY runs; the image item
    // whose sub-dialog the change path opened, so that it does not open it twice.
    uint16_t firstPageId;
    int32_t pageInitialising;
    int32_t applyInProgress;
    int32_t itemDialogOpen;
    const void* itemDialogItem;
    // Property-sheet pages: the page layer's guards, the hint pop-up and the controls' shared objects.
    PageLayerState pageLayer;
};

struct PrinterContext {
    HANDLE printer;
    HANDLE driverHandle;
    uint16_t currentPageId;
    SettingItemTable* settingItems;
    PageTable* pages;
    const OptionKeyTable* optionKeys;
    const OptionValueTable* optionValues;
    const MessageTable* messages;
    ModelRecord* modelRecord;
    DriverDevMode* devMode;
    ModelImage* modelImage;
    ContextWorkArea* workArea;
    HMODULE languageResourceDll;
    HMODULE bitmapResourceDll;
    // The language code (a row of the language table) languageResourceDll was loaded for, and the
    // DLL of the language before it, kept loaded until the context ends: what was taken from it
    // (page templates, strings) may still be in use.
    const WCHAR* languageResourceCode;
    HMODULE retiredLanguageDll;
};

// The context\'s printer handle; null without a context.
inline HANDLE PrinterHandleOf(const PrinterContext* context) { return context ? context->printer : nullptr; }
// Whether there is a context with a work area.
inline bool HasWorkArea(const PrinterContext* context) { return context && context->workArea; }

}  // namespace tavl
