// The model's option rules.
#include "common/model_tables/model_option_rules.h"

#include <algorithm>
#include <cstring>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/model_tables/small_tables.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

constexpr uint32_t kMachineTypeByte = 810;
static_assert(kMachineTypeByte < devmode::kFullSize);

// The pass mode a pending request of each kind asks for, and the resolution it sets for plain
// paper (media 3); 0 leaves the resolution.
struct PassModeRequest {
    uint16_t kind;
    LONG_PTR passMode;
    LONG_PTR plainPaperResolution;
};
constexpr PassModeRequest kPassModeRequests[] = {
    {1, 0, 36},  // pass mode 2 for the media of kPassModeTwoMedia
    {2, 1, 0},
    {3, 2, 0},
    {4, 3, 0},
    {5, 4, 17},
};
constexpr LONG_PTR kPassModeTwoMedia[] = {257, 274, 275, 276};
constexpr LONG_PTR kPlainPaper = 3;

// The resolution id a dpi sets, unless 152 already holds the kept id (0 = none).
struct DpiResolution {
    LONG_PTR dpi;
    LONG_PTR resolution;
    LONG_PTR kept;
};
constexpr DpiResolution kDpiResolutions[] = {
    {150, 33, 0},
    {300, 35, 34},
    {600, 36, 17},
    {1200, 37, 0},
};

// The memory digits written into the other-information text for a printer memory value.
struct MemoryDigits {
    LONG_PTR memory;
    char first[2];   // at offset 6
    char second[2];  // at offset 12
};
constexpr MemoryDigits kMemoryDigits[] = {
    {32, {'0', '0'}, {'0', '5'}},
    {64, {'0', '1'}, {'0', 'a'}},
};
constexpr size_t kFirstDigitsAt = 6;
constexpr size_t kSecondDigitsAt = 12;

// Pages whose sub-dialog does not mark the sheet changed when it closes.
constexpr uint16_t kPagesNotMarkingChange[] = {1020, 1025};

void ApplyPassModeRequest(PrinterContext* context, uint16_t kind) {
    for (const PassModeRequest& request : kPassModeRequests) {
        if (request.kind != kind) continue;
        const LONG_PTR media = GetItemValue(context, kSettingMediaType);
        LONG_PTR passMode = request.passMode;
        if (kind == 1) {
            for (LONG_PTR twoPass : kPassModeTwoMedia) {
                if (media == twoPass) passMode = 2;
            }
        }
        SetItemValue(context, kSettingPassMode, passMode);
        if (request.plainPaperResolution != 0 && media == kPlainPaper)
            SetItemValue(context, kSettingDstResolutionBoth, request.plainPaperResolution);
        return;
    }
}

}  // namespace

void ApplyResolutionRules(PrinterContext* context, LONG_PTR dpi) {
    if (!context) return;
    if (ContextWorkArea* work = context->workArea) {
        const auto kind = static_cast<uint16_t>(work->resolutionRuleCode);
        if (kind >= 1 && kind <= 5) {
            ApplyPassModeRequest(context, kind);
            work->resolutionRuleCode = 0;
        }
    }
    for (const DpiResolution& row : kDpiResolutions) {
        if (row.dpi != dpi) continue;
        if (row.kept == 0 || GetItemValue(context, kSettingDstResolutionBoth) != row.kept)
            SetItemValue(context, kSettingDstResolutionBoth, row.resolution);
    }
    if (dpi != 300) SetItemValue(context, kSettingReducedToneLevel, 0);
}

void FillDefaultOtherInfo(PrinterContext* context) {
    if (!context) return;
    const char* text = GetDefaultOtherInfo(static_cast<uint8_t>(GetItemValue(context, kSettingDriverType)));
    const SettingItem* row = FindSettingItem(context, kSettingOther);
    if (!text || !row) return;
    const size_t size = GetTypeWordSize(row->typeWord);
    MemoryBlock<char[]> buffer = AllocArrayBlock<char>(size);
    if (!buffer) return;
    std::memset(buffer.get(), 0, size);
    std::memcpy(buffer.get(), text, std::min(std::strlen(text), size));
    const LONG_PTR memory = GetItemValue(context, kSettingPrinterMemory);
    for (const MemoryDigits& digits : kMemoryDigits) {
        if (digits.memory != memory || size < kSecondDigitsAt + sizeof(digits.second)) continue;
        std::memcpy(buffer.get() + kFirstDigitsAt, digits.first, sizeof(digits.first));
        std::memcpy(buffer.get() + kSecondDigitsAt, digits.second, sizeof(digits.second));
    }
    SetItemValue(context, kSettingOther, reinterpret_cast<LONG_PTR>(buffer.get()));
}

void SetOneStepOptionNum(uint16_t settingId, uint32_t deviceCode, uint32_t* state, PrinterContext* context) {
    if (settingId != kSettingSourceOption1Step || !state) return;
    if ((deviceCode == 105 || deviceCode == 30) && *state == 0) {
        SetItemValue(context, kSettingOneStepOptionNum, 1);
        *state = 1;
    } else if (deviceCode == 106 && (*state == 0 || *state == 1)) {
        SetItemValue(context, kSettingOneStepOptionNum, 2);
        *state = 2;
    }
}

bool MarksSheetChanged(uint16_t pageId) {
    for (uint16_t page : kPagesNotMarkingChange) {
        if (page == pageId) return false;
    }
    return true;
}

bool IsSentinelTextSetting(uint16_t) { return false; }

uint8_t DmGetMachineTypeBits(const DriverDevMode* devmode) { return devmode ? devmode->bytes[kMachineTypeByte] : 0; }

}  // namespace tavl
