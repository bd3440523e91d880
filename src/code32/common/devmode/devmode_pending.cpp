// Least working stand-ins for operations of other areas that building a device mode calls.
#include <array>
#include <cstddef>
#include <cstring>

#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_printer_default.h"
#include "common/devmode/devmode_steps.h"
#include "common/model_image/model_image.h"
#include "common/model_tables/model_record.h"
#include "common/context/printer_context.h"
#include "common/model_tables/context_template.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

// The compiled default read straight from the image's item, as the rules runtime will answer it.
uint32_t GetImageItemDefault(PrinterContext* context, uint16_t id) {
    if (!context || !context->modelImage) return 0;
    const ModelImageView view(context->modelImage);
    const ImageRecord item = view.FindImageItem(id);
    if (!item) return 0;
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    if ((kind & 0xFF) == image::kind::kPickOne) {
        uint32_t remaining = item.U16(image::item::kDefaultIndex);
        uint32_t found = 0;
        ForEachInList(view, block, image::option::kNext, LinkForm::Plain, [&](ImageRecord option) {
            if (remaining-- > 0) return true;
            found = option.U16(image::option::kValueId);
            return false;
        });
        return found;
    }
    switch (kind) {
        case image::kind::kBoolean: return block.U32(image::boolean_block::kDefault);
        case image::kind::kNumeric: return block.U32(image::numeric_block::kDefault);
        case image::kind::kString: return block.U16(image::string_block::kMaxLength);
        default: return 0;
    }
}

// No value is checked against the compiled model yet: only whether the model can name the setting.
int CheckAndRepairItemValue(uint16_t id, LONG_PTR, PrinterContext* context) {
    const SettingItem* item = FindSettingItem(context, id);
    return item && item->optionKey != 0 ? 1 : 2;
}

namespace {

// tdmMachineID: the model class of the model that wrote the device mode. After a merge a value of
// this model's class is kept; otherwise the context's model class is written.
int KeepModelClassHandler(uint16_t, LONG_PTR value, SettingItem* item, uint32_t, int mode, PrinterContext* context) {
    const ModelRecord* own = GetTemplateModelRecord();
    if (mode == 2 && own && value == own->modelClass) return 1;
    if (!context || !context->modelRecord) return 0;
    WriteItemValue(context, item, context->modelRecord->modelClass);
    return 0;
}

// One row per setting 35-612 and the closing row of zeros. Only the model class has its handler
// so far, so that a device mode built here carries the machine id its own header checks expect.
constexpr std::array<DevModeSettingHandler, kHandlerRowCount + 1> BuildHandlerRows() {
    std::array<DevModeSettingHandler, kHandlerRowCount + 1> rows{};
    for (uint32_t i = 0; i < kHandlerRowCount; ++i) rows[i].settingId = kFirstHandledSettingId + i;
    rows[kSettingMachineId - kFirstHandledSettingId].handler = KeepModelClassHandler;
    return rows;
}

constexpr std::array<DevModeSettingHandler, kHandlerRowCount + 1> kHandlerRows = BuildHandlerRows();
static_assert(kHandlerRows[kHandlerRowCount - 1].settingId == kLastHandledSettingId);

}  // namespace

const DevModeSettingHandler* GetDevModeSettingHandlerTable() { return kHandlerRows.data(); }

// Only the defaults of the four size and version fields (ids 2-5), so that the public part is a
// device mode; the other public fields keep what they hold.
void PrepareDevModeFields(DriverDevMode* devmode, int type, PrinterContext* context) {
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    if (type != 1 || !devmode || !model) return;
    DmWriteU16(devmode, offsetof(DEVMODEW, dmSpecVersion), model->specVersion);
    DmWriteU16(devmode, offsetof(DEVMODEW, dmDriverVersion), model->driverVersion);
    DmWriteU16(devmode, offsetof(DEVMODEW, dmSize), static_cast<uint16_t>(GetPublicDevModeSize()));
    DmWriteU16(devmode, offsetof(DEVMODEW, dmDriverExtra), static_cast<uint16_t>(GetPrivateDevModeSize()));
}

}  // namespace tavl
