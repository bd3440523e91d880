// Least working stand-ins for operations whose own areas are not built yet.
#include <cstring>

#include "common/display_units.h"
#include "common/load_status.h"
#include "common/model_image_access.h"
#include "common/model_record.h"
#include "common/printer_context.h"
#include "common/setting_access.h"

// Least working stand-ins for operations whose own areas are not built yet (typed setting access,
// display units, the load status and the model image's header); see docs/placeholders.md. Each
// keeps the final operation's name and contract so callers need no change when it is replaced.

namespace tavl {
namespace {

constexpr uint16_t kSettingLanguageId = 169;
constexpr uint16_t kSettingDisplayLanguageId = 170;
constexpr uint16_t kSettingDisplayUnit = 171;

constexpr size_t kImageHeaderBytes = 6936;
constexpr size_t kImageTotalSizeOffset = 32;
constexpr size_t kImageResourceDllNameOffset = 6888;

uint32_t ReadImageWord(const uint8_t* image, size_t offset) {
    uint32_t value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

}  // namespace

// Until typed access exists, the settings that have a model default answer with it; others are 0.
LONG_PTR GetItemValue(PrinterContext* context, uint16_t id, const SettingItem** row) {
    if (row) *row = nullptr;
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    if (!model) return 0;
    switch (id) {
        case kSettingLanguageId: return model->defaultLanguageId;
        case kSettingDisplayLanguageId: return model->defaultDspLanguageId;
        case kSettingDisplayUnit: return model->defaultDspUnit;
        default: return 0;
    }
}

LONG_PTR GetItemOptionValue(PrinterContext* context, uint16_t id, const SettingItem** row) {
    return GetItemValue(context, id, row);
}

int IsMetricDisplayUnit(PrinterContext* context) {
    return GetItemValue(context, kSettingDisplayUnit) == 0 ? 1 : 0;
}

int32_t DeviceToDisplayUnits(uint32_t flags, int32_t value, int32_t dpi) {
    if ((flags != 1 && flags != 2) || dpi <= 0) return 0;
    // Display units per inch: 254 tenths of a millimetre, or 100 hundredths of an inch.
    const int64_t perInch = flags == 1 ? 254 : 100;
    const int64_t device = static_cast<int64_t>(value) * 1200 / dpi;
    int64_t display = device * perInch / 1200;
    while (display * 1200 / perInch < device) ++display;
    return static_cast<int32_t>(display);
}

int32_t GetItemInDisplayUnits(PrinterContext* context, uint16_t id, int32_t value) {
    if (value < 0) return 0;
    if (id != 0) value = static_cast<int32_t>(GetItemOptionValue(context, id));
    return DeviceToDisplayUnits(IsMetricDisplayUnit(context) ? 1 : 2, value, 1200);
}

void SetLoadStatus(PrinterContext* context, uint32_t value) {
    if (context && context->workArea) context->workArea->loadStatus = value;
}

uint32_t GetLoadStatus(const PrinterContext* context) {
    return context && context->workArea ? context->workArea->loadStatus : 0;
}

// The image is one block of 32-bit offsets from its start; the name must lie wholly inside it.
const WCHAR* GetImageResourceDllName(const PrinterContext* context) {
    if (!context || !context->modelImage) return nullptr;
    const auto* image = reinterpret_cast<const uint8_t*>(context->modelImage);
    const size_t size = ReadImageWord(image, kImageTotalSizeOffset);
    const size_t offset = ReadImageWord(image, kImageResourceDllNameOffset);
    if (size < kImageHeaderBytes || offset < kImageHeaderBytes || offset >= size || offset % 2) {
        return nullptr;
    }
    const auto* name = reinterpret_cast<const WCHAR*>(image + offset);
    const size_t maxChars = (size - offset) / sizeof(WCHAR);
    for (size_t i = 0; i < maxChars; ++i) {
        if (name[i] == 0) return name;
    }
    return nullptr;
}

}  // namespace tavl
