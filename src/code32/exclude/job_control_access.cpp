// Reading and writing single job values through ZORJC32.DLL.
#include "exclude/job_control_access.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "common/base/memory.h"
#include "common/base/owned_handles.h"
#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/folder_paths.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_interface.h"
#include "common/model_tables/build_switches.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl::exc {
namespace {

constexpr uint32_t kNoValue = 13;
// A value the library reports larger than this is not taken at all.
constexpr uint32_t kMostValueBytes = 64 * 1024;

// One row per mask bit: item code, setting, ANSI byte limit of a read on 9x (0: not read), and
// whether the 9x path writes it.
struct JobValueRow {
    uint32_t bit;
    uint32_t itemCode;
    uint16_t setting;
    uint32_t ansiLimit;
    bool writtenOn9x;
};
constexpr JobValueRow kJobValues[] = {
    {kJobUserCode, 1, 203, 9, false},
    {kJobOwnerName, 2, 204, 17, true},
    {kJobPassword, 3, 207, 9, true},
    {kJobUserId, 4, 202, 9, true},
    {kJobDocumentName, 5, 206, 17, true},
    {kJobFaxNumber, 6, 231, 65, false},
    {kJobFaxLine, 7, 232, 9, false},
    {kJobStoredPassword, 8, 208, 9, true},
    {kJobAuthenticationUserName, 9, 1027, 129, true},
    {kJobAuthenticationPassword, 10, 1028, 0, true},
    {kJobAuthenticationNetworkKey, 11, 1029, 0, true},
};

// The library is a file of the driver package: loaded by its full path from the driver folder, else
// from the system folder, as the common exchange loads it.
HMODULE LoadLibraryByFullPath(HANDLE printer) {
    WCHAR path[kPathChars + 1] = {};
    MakeDriverFolderPath(path, static_cast<UINT>(kPathChars), kJobControlLibraryName, printer);
    if (path[0]) {
        if (HMODULE module = LoadLibraryW(path)) return module;
    }
    path[0] = 0;
    MakeSystemFolderPath(path, static_cast<UINT>(kPathChars), kJobControlLibraryName);
    return path[0] ? LoadLibraryW(path) : nullptr;
}

// The library loaded with its two entries and an interface; released in
// reverse order.
class JobControlLink {
public:
    JobControlLink(HANDLE printer, std::span<const uint16_t> versions) {
        info_ = GetPrinterInfo(printer, 2);
        if (!info_) return;
        module_ = LoadLibraryByFullPath(printer);
        if (!module_) return;
        getInterface_ = reinterpret_cast<JcGetInterfaceEntry>(GetProcAddress(module_, kJcGetInterfaceName));
        dispose_ = reinterpret_cast<JcDisposeInterfaceEntry>(GetProcAddress(module_, kJcDisposeInterfaceName));
        if (!getInterface_ || !dispose_) return;
        for (const uint16_t version : versions) {
            JobControlInterface* table = nullptr;
            if (getInterface_(version, &table) == kJcSuccess && table) {
                table_ = table;
                break;
            }
        }
        if (!table_ || !table_->JcOpen) return;
        const auto* printerInfo = reinterpret_cast<const PRINTER_INFO_2W*>(info_);
        uint32_t connection = 0;
        if (table_->JcOpen(printerInfo->pPrinterName, &connection) == kJcSuccess) {
            connection_ = connection;
            open_ = true;
        }
    }
    ~JobControlLink() {
        if (open_ && table_->JcClose) table_->JcClose(connection_);
        if (table_) dispose_(table_);
        if (module_) FreeLibrary(module_);
        FreeMemory(info_);
    }
    JobControlLink(const JobControlLink&) = delete;
    JobControlLink& operator=(const JobControlLink&) = delete;

    bool Open() const { return open_; }
    const JobControlInterface& Table() const { return *table_; }
    uint32_t Connection() const { return connection_; }

private:
    BYTE* info_ = nullptr;
    HMODULE module_ = nullptr;
    JcGetInterfaceEntry getInterface_ = nullptr;
    JcDisposeInterfaceEntry dispose_ = nullptr;
    JobControlInterface* table_ = nullptr;
    uint32_t connection_ = 0;
    bool open_ = false;
};

constexpr uint16_t kReadVersions[] = {kJcVersion102, kJcVersion101};
constexpr uint16_t kWriteVersions[] = {kJcVersion101};

// The mask without the extended items unless the model has them.
uint32_t AdjustMask(PrinterContext* context, uint32_t mask) {
    if (!QueryModelFeature(context, kFeatureExtendedJobControl, nullptr)) mask &= ~kJobExtendedItems;
    return mask;
}

}  // namespace

uint32_t JobControlReadLimit(uint32_t itemCode) {
    switch (itemCode) {
        case 1: case 3: case 4: case 7: case 8: return 18;
        case 2: case 5: return 34;
        case 6: return 130;
        default: return 2;
    }
}

int ReadJobControlValue(HANDLE printer, uint32_t itemCode, uint32_t selector, WCHAR* buffer) {
    if (!buffer) return 0;
    JobControlLink link(printer, kReadVersions);
    if (!link.Open() || !link.Table().JcGetValue) return 0;
    uint32_t needed = 0;
    const uint32_t sized = link.Table().JcGetValue(link.Connection(), itemCode, selector, nullptr, 0, &needed);
    if (sized == kNoValue || needed == 0 || needed > kMostValueBytes) return 0;
    const uint32_t limit = JobControlReadLimit(itemCode);
    const uint32_t limitChars = limit / 2;
    // The value is always read whole into a block of its own, then bounded by the caller's field:
    // the library's own idea of the size never reaches past the caller's buffer.
    MemoryBlock<uint8_t[]> copy = AllocArrayBlock<uint8_t>(needed + sizeof(WCHAR));
    if (!copy) return 0;
    link.Table().JcGetValue(link.Connection(), itemCode, selector, copy.get(), needed, &needed);
    const uint32_t taken = std::min<uint32_t>(needed, limit);
    std::memcpy(buffer, copy.get(), taken);
    std::memset(reinterpret_cast<uint8_t*>(buffer) + taken, 0, limit - taken);
    buffer[limitChars - 1] = 0;
    return 1;
}

int WriteJobControlValue(HANDLE printer, uint32_t itemCode, uint32_t selector, const WCHAR* data, uint32_t bytes) {
    JobControlLink link(printer, kWriteVersions);
    if (!link.Open() || !link.Table().JcSetValue) return 0;
    link.Table().JcSetValue(link.Connection(), itemCode, selector, data, bytes);
    return 1;
}

// NT: the common import's result. 9x: the masked values one by one; the result is whether setting
// 1027 was written (0 when its read failed or it was not asked).
uint32_t LoadJobControlValues(PrinterContext* context, uint32_t mask) {
    if (!IsCommonBlockEnabled() || !context) return 0;
    if (!IsWindows9xPlatform()) return ImportJobControlItems(context, mask);
    mask = AdjustMask(context, mask);
    uint32_t result = 0;
    for (const JobValueRow& row : kJobValues) {
        if (!(mask & row.bit) || row.ansiLimit == 0) continue;
        WCHAR wide[65] = {};
        if (!ReadJobControlValue(context->printer, row.itemCode, kJcFormatText, wide)) continue;
        char ansi[130] = {};
        CopyWideToAnsi(ansi, wide, static_cast<int>(row.ansiLimit));
        if (row.bit == kJobFaxLine) {
            SetItemValue(context, row.setting, std::strtol(ansi, nullptr, 10));
        } else {
            SetItemValue(context, row.setting, reinterpret_cast<LONG_PTR>(ansi));
        }
        if (row.bit == kJobAuthenticationUserName) result = 1;
    }
    return result;
}

void StoreJobControlValue(PrinterContext* context, uint32_t bit) {
    if (!IsCommonBlockEnabled() || !context) return;
    if (!IsWindows9xPlatform()) {
        ExportJobControlItems(context, bit);
        return;
    }
    bit = AdjustMask(context, bit);
    for (const JobValueRow& row : kJobValues) {
        if (row.bit != bit || !row.writtenOn9x) continue;
        const SettingItem* item = FindSettingItem(context, row.setting);
        const BYTE* field = item ? GetItemAddress(context, item) : nullptr;
        if (!field) return;
        const uint32_t size = GetTypeWordSize(item->typeWord);
        MemoryBlock<uint8_t[]> text = AllocArrayBlock<uint8_t>(size + 1);
        MemoryBlock<WCHAR[]> wide = AllocArrayBlock<WCHAR>(size + 1);
        if (!text || !wide) return;
        std::memcpy(text.get(), field, size);
        CopyAnsiToWide(wide.get(), reinterpret_cast<const char*>(text.get()), static_cast<int>(size));
        WriteJobControlValue(context->printer, row.itemCode, kJcFormatText, wide.get(), 2 * size);
        return;
    }
}

}  // namespace tavl::exc
