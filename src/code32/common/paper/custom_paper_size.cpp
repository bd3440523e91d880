// The size of a custom paper: the current paper's or the output paper's, in 0.1 mm.
#include "common/paper/custom_paper_size.h"

#include <utility>

#include "common/paper/free_size_entries.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/merge_steps.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// Measures a custom paper by one of two routes, chosen by the caller's flag. Both turn the paper
// code into a slot, and where the size comes from a loaded slot they go through the free-size
// settings, so asking for a size can replace the current custom-size settings of the context.
constexpr LONG_PTR kPaperUser = 256;              // DMPAPER_USER
constexpr LONG_PTR kOutputPaperFromRecord = 448;

// The input is in 1/1200 inch: 1200 stands for one inch, which is 254 tenths of a millimetre.
LONG ToTenthMm(LONG_PTR device) { return DeviceToDisplayUnits(1, static_cast<int32_t>(device), 1200); }

// The custom-size settings of a slot just loaded, in 0.1 mm.
SIZE LoadedSlotSize(PrinterContext* context, int slot) {
    LoadFreeSize(context, slot);
    return {ToTenthMm(GetItemValue(context, kSettingFreeSizeWidth)),
            ToTenthMm(GetItemValue(context, kSettingFreeSizeLength))};
}

SIZE CurrentPaperSize(PrinterContext* context, LONG_PTR paper) {
    const DriverDevMode* devmode = GetContextDevMode(context);
    const DEVMODEW* fields = devmode ? GetPublicDevMode(devmode) : nullptr;
    if (!fields) return {};
    // The device mode already holds these two in 0.1 mm, so they are not converted.
    SIZE size{fields->dmPaperWidth, fields->dmPaperLength};
    if ((fields->dmFields & DM_PAPERSIZE) && fields->dmPaperSize != kPaperUser) {
        const int slot = GetFreeSizeSlot(context, paper);
        // Runs before LoadedSlotSize, which loads the slot's entry again and takes the numbers
        // from the settings.
        LoadCurrentFreeSize(context, paper, slot);
        size = LoadedSlotSize(context, slot);
    }
    if (GetItemValue(context, kSettingOrientation) == DMORIENT_LANDSCAPE) std::swap(size.cx, size.cy);
    return size;
}

SIZE OutputPaperSize(PrinterContext* context, LONG_PTR paper) {
    const int slot = GetFreeSizeSlot(context, paper);
    if (paper != kOutputPaperFromRecord) return LoadedSlotSize(context, slot);
    LoadCurrentFreeSize(context, paper, slot);
    // The slot indexes freeSizes directly below, so its range is tested first; a failure gives 0
    // by 0.
    if (!context->workArea || slot < 0 || slot >= kFreeSizeSlotCount) return {};
    const FreeSizeRecord& record = context->workArea->freeSizes[slot];
    return {ToTenthMm(record.width), ToTenthMm(record.length)};
}

}  // namespace

int GetCustomPaperSize(PrinterContext* context, SIZE* size, LONG_PTR paper, int flag) {
    if (!size) return 1;
    *size = {};
    if (!context) return 1;
    *size = flag == kCustomSizeOfCurrentPaper ? CurrentPaperSize(context, paper) : OutputPaperSize(context, paper);
    // The result is 1 even without a context, so a caller has to look at the size itself, which is
    // then 0 by 0.
    return 1;
}

int GetCurrentCustomPaperSize(PrinterContext* context, SIZE* size, LONG_PTR paper) {
    return GetCustomPaperSize(context, size, paper, kCustomSizeOfCurrentPaper);
}

int GetOutputCustomPaperSize(PrinterContext* context, SIZE* size, LONG_PTR paper) {
    return GetCustomPaperSize(context, size, paper, kCustomSizeOfOutputPaper);
}

}  // namespace tavl
