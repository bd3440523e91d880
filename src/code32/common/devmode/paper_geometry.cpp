// The geometry settings of the source paper (40-45) and the output paper (47-52) in dots, from the
// compiled paper areas or from a custom size, and the public paper fields that follow them.
#include "common/devmode/paper_geometry.h"

#include <utility>

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/merge_steps.h"
#include "common/devmode/public_field_validators.h"
#include "common/library_variant/library_variant.h"
#include "common/model_tables/model_record.h"
#include "common/paper/free_size_records.h"
#include "common/paper/paper_areas.h"
#include "common/settings/display_units.h"
#include "common/settings/free_size_record.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/unit_conversions.h"

namespace tavl {
namespace {

// Turns a paper code, a custom size record or the public paper size into six consecutive settings
// that hold the sheet, its printable area and its margins in dots. The source and output
// computations each choose between a custom size, whose record is refreshed in the context's work
// area and then rescaled, and a known paper, whose area is copied. The source computation also
// brings the public paper fields into line, while the output one only reads them. An output paper
// that follows a custom source copies the source settings, so the source has to be computed first.
constexpr uint16_t kSourceGeometry = kSettingSrcPaperLengthDot;  // tdmSrcPaperLengthDot .. tdmSrcYOffset
constexpr uint16_t kOutputGeometry = kSettingDstPaperLengthDot;  // tdmDstPaperLengthDot .. tdmDstYOffset
// The writers and the copy loop address the settings as first id plus 0 to 5, so both groups must
// keep the same order: length, width, printable length, printable width, left, top.
constexpr uint16_t kGeometrySettingCount = 6;

constexpr uint32_t kTenthMm = 1;
// Custom size records hold their sides in 1/1200 inch, so this is the resolution they are
// converted from.
constexpr int32_t kDeviceDpi = 1200;
constexpr uint32_t kPublicPaperDimensions = DM_PAPERLENGTH | DM_PAPERWIDTH;

// The paper area of an option: a look-up that finds nothing leaves a zeroed rectangle and size, so
// no margin is ever taken from uninitialised values.
struct PaperArea {
    RECT rectangle{};
    SIZE size{};
    bool found = false;
};
PaperArea FindPaperArea(PrinterContext* context, LONG_PTR option) {
    PaperArea area;
    area.found = LookupPaperArea(context, &area.rectangle, &area.size, static_cast<uint16_t>(option)) != 0;
    // Drops whatever a failed look-up may have written, which keeps the zero margins promised
    // above.
    if (!area.found) area = PaperArea{};
    return area;
}

// The value map belongs to the setting id, so the id passed decides which option, and with it
// which area, a paper code yields.
LONG_PTR OptionOf(PrinterContext* context, uint16_t id, LONG_PTR paper) {
    return MapToOptionValue(context, FindSettingItem(context, id), paper);
}

// The six geometry settings from a first id: length, width, printable length and width, and the
// left and top margins. The printable sizes are taken from the values as stored.
void WriteGeometry(PrinterContext* context, uint16_t first, LONG_PTR length, LONG_PTR width, const RECT& area) {
    // Length and width have to be stored first, because the printable sizes below are computed
    // from the values read back.
    SetItemValue(context, first, length);
    SetItemValue(context, first + 1, width);
    // The top margin is taken off both ends: a length of 6600 with a top margin of 100 leaves
    // 6400.
    SetItemValue(context, first + 2, GetItemValue(context, first) - 2 * static_cast<LONG_PTR>(area.top));
    SetItemValue(context, first + 3, GetItemValue(context, first + 1) - 2 * static_cast<LONG_PTR>(area.left));
    SetItemValue(context, first + 4, area.left);
    SetItemValue(context, first + 5, area.top);
}

// The printable size comes from the rectangle itself here, so opposite margins need not be equal
// as they are in WriteGeometry.
void WriteAreaGeometry(PrinterContext* context, uint16_t first, const PaperArea& area) {
    const RECT& r = area.rectangle;
    SetItemValue(context, first, area.size.cy);
    SetItemValue(context, first + 1, area.size.cx);
    SetItemValue(context, first + 2, static_cast<LONG_PTR>(r.bottom) - r.top);
    SetItemValue(context, first + 3, static_cast<LONG_PTR>(r.right) - r.left);
    SetItemValue(context, first + 4, r.left);
    SetItemValue(context, first + 5, r.top);
}

// A side of a custom size held inside the model's limits of that setting (in display units). A side
// the model's limits hold already is kept as it is: the display unit's rounding must not cut a size
// the model takes (216.0 mm is above the largest width shown in inches, 8.50 inch).
int32_t ClampToFreeSizeLimits(PrinterContext* context, uint16_t limitsId, int32_t value) {
    int32_t minimum = 0;
    int32_t maximum = 0;
    // When no limits can be had for the setting, the side is used as it stands.
    if (!GetFreeSizeLimits(context, limitsId, &minimum, &maximum)) return value;
    const ModelRecord& model = *context->modelRecord;
    const int32_t* limits = limitsId == kSettingFreeSizeWidth ? model.customWidthLimits : model.customLengthLimits;
    if (value >= limits[0] && value <= limits[1]) return value;
    // The limits from GetFreeSizeLimits are in display units, so the side is converted for the
    // comparison, and a limit that replaces it is converted back.
    const int32_t display = GetItemInDisplayUnits(context, 0, value);
    if (display < minimum) return SetItemFromDisplayUnits(context, 0, minimum);
    if (display > maximum) return SetItemFromDisplayUnits(context, 0, maximum);
    // Reached when the side is outside the model's limits but its display value still falls within
    // the displayed ones.
    return value;
}

bool IsLandscape(const DEVMODEW* fields) { return fields->dmOrientation == DMORIENT_LANDSCAPE; }

// A side of 13200, which is 11 inches, gives 6600 dots at 600 dpi.
uint32_t ToDots(int32_t deviceUnits, LONG_PTR dpi) {
    return RescaleValue(static_cast<uint32_t>(deviceUnits), kDeviceDpi, static_cast<uint32_t>(dpi));
}

// The record of a custom paper's slot, refreshed from the device mode's own custom size; null when
// the context has no work area or the slot is out of range.
const FreeSizeRecord* RefreshFreeSizeRecord(PrinterContext* context, LONG_PTR paper, int* slotOut) {
    const int slot = GetFreeSizeSlot(context, paper);
    // The slot is checked before it is used to load the record and to index the array.
    if (context->workArea == nullptr || slot < 0 || slot >= kFreeSizeSlotCount) return nullptr;
    LoadCurrentFreeSize(context, paper, slot);
    if (slotOut) *slotOut = slot;
    // The record stays in the work area's own array, so the caller does not own it, and a later
    // load of the same slot can change what the pointer shows.
    return &context->workArea->freeSizes[slot];
}

// The result is still null when the context has no device mode either, which is why the callers
// test it.
DriverDevMode* FieldsOrContext(PrinterContext* context, DriverDevMode* devmode) {
    return devmode ? devmode : context->devMode;
}

}  // namespace

void SetSourcePaperItemsFromDmSize(DriverDevMode* devmode, PrinterContext* context) {
    if (context == nullptr || (devmode = FieldsOrContext(context, devmode)) == nullptr) return;
    const DEVMODEW* fields = GetPublicDevMode(devmode);
    // The print quality serves as the resolution of both axes here.
    const auto dpi = static_cast<int32_t>(GetItemValue(context, kSettingPrintQuality));
    // If the custom paper has no area, the margins are zero and the printable size equals the
    // whole sheet.
    const PaperArea area = FindPaperArea(context, OptionOf(context, kSettingPaperSize, DMPAPER_USER));
    // 2540 tenths of a millimetre are 10 inches, so at 600 dpi the length becomes 6000 dots.
    WriteGeometry(context, kSourceGeometry, DisplayToDeviceUnits(kTenthMm, fields->dmPaperLength, dpi),
                  DisplayToDeviceUnits(kTenthMm, fields->dmPaperWidth, dpi), area.rectangle);
}

void SetSourceGeometryFromCustomSize(PrinterContext* context, DriverDevMode* devmode, const FreeSizeRecord& record,
                                     const RECT& area, LandscapeSwap swap) {
    DEVMODEW* fields = GetPublicDevMode(devmode);
    // Both sides are clamped before any exchange, because each limit belongs to the side as it is
    // in the record.
    int32_t width = ClampToFreeSizeLimits(context, kSettingFreeSizeWidth, record.width);
    int32_t length = ClampToFreeSizeLimits(context, kSettingFreeSizeLength, record.length);
    const bool turned = swap == LandscapeSwap::Yes && IsLandscape(fields);
    if (turned) std::swap(width, length);
    // A side of 154771 is about 32760 tenths of a millimetre, just under the 32767 that a SHORT
    // field can hold.
    const bool overSize = length > kOverSizeLimit || width > kOverSizeLimit;
    SetItemValue(context, kSettingFreeShortOver, overSize ? 1 : 0);
    // The horizontal resolution is used for both sides of the source paper; the output geometry
    // takes one per axis.
    const LONG_PTR dpi = GetItemValue(context, kSettingDstResolutionW);
    // Written before the over-size return, so such a paper still gets its geometry in dots.
    WriteGeometry(context, kSourceGeometry, ToDots(length, dpi), ToDots(width, dpi), area);
    if (overSize) {
        // With the lengths zeroed and their bits cleared, only dmPaperSize describes the over-size
        // paper.
        fields->dmPaperLength = 0;
        fields->dmPaperWidth = 0;
        fields->dmFields = (fields->dmFields & ~kPublicPaperDimensions) | DM_PAPERSIZE;
        return;
    }
    // The application library turns only the source paper settings: the public fields keep the
    // size as the user entered it.
    if (turned && GetLibraryVariant().customSourcePaperFieldsUnturned) std::swap(width, length);
    // handled starts as FALSE, so the fields are filled below unless a module claims them.
    CustomPaperFieldsNotice notice{fields, FALSE};
    NotifyFeatureModules(context, kNotifyCustomPaperFields, &notice);
    if (!notice.handled) {
        fields->dmPaperLength = static_cast<SHORT>(DeviceToDisplayUnits(kTenthMm, length, kDeviceDpi));
        fields->dmPaperWidth = static_cast<SHORT>(DeviceToDisplayUnits(kTenthMm, width, kDeviceDpi));
    }
    // The bits are set even when a module has handled the length and width.
    fields->dmFields |= kPublicPaperDimensions | DM_PAPERSIZE;
}

void ComputeSourcePaperGeometry(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode,
                                LandscapeSwap swap) {
    if (context == nullptr || (devmode = FieldsOrContext(context, devmode)) == nullptr) return;
    const PaperArea area = FindPaperArea(context, OptionOf(context, id, paper));
    // Cleared before the paper is known, so an earlier over-size paper leaves no mark; the custom
    // size path sets it again if needed.
    SetItemValue(context, kSettingFreeShortOver, 0);
    if (FindFreeSizePaper(context, paper)) {
        // All records are loaded first, and then the one slot is refreshed from the device mode's
        // own custom size.
        LoadAllFreeSizes(context);
        int slot = 0;
        const FreeSizeRecord* record = RefreshFreeSizeRecord(context, paper, &slot);
        if (record == nullptr) return;
        ApplySourceFreeSizeRecord(context, slot);
        SetSourceGeometryFromCustomSize(context, devmode, *record, area.rectangle, swap);
        return;
    }
    // A code that fails validation or has no area leaves the geometry and the public fields
    // unchanged.
    if (!ValidateDmPaperSize(paper, context) || !area.found) return;
    WriteAreaGeometry(context, kSourceGeometry, area);
    DEVMODEW* fields = GetPublicDevMode(devmode);
    // The size of the paper option `paper` maps to, in the context's orientation.
    SIZE size{};
    const LONG_PTR option = MapToOptionValue(context, FindSettingItem(context, id), paper);
    if (GetPaperOptionSize(context, &size, option, fields->dmOrientation)) {
        fields->dmPaperLength = static_cast<SHORT>(size.cy);
        fields->dmPaperWidth = static_cast<SHORT>(size.cx);
    }
    // A known paper is identified by its code: length and width are filled in for readers, but
    // their bits are cleared.
    fields->dmFields = (fields->dmFields & ~kPublicPaperDimensions) | DM_PAPERSIZE;
}

void ComputeSourcePaperGeometryOriented(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode) {
    ComputeSourcePaperGeometry(paper, id, context, devmode, LandscapeSwap::Yes);
}
void ComputeSourcePaperGeometryUpright(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode) {
    ComputeSourcePaperGeometry(paper, id, context, devmode, LandscapeSwap::No);
}

void SetOutputGeometryFromCustomSize(PrinterContext* context, DriverDevMode* devmode, const FreeSizeRecord& record,
                                     const RECT& area, LandscapeSwap swap) {
    int32_t width = record.width;
    int32_t length = record.length;
    if (swap == LandscapeSwap::Yes && IsLandscape(GetPublicDevMode(devmode))) std::swap(width, length);
    // At 600 dpi across and 1200 dpi down, a record 10200 wide and 13200 long gives 5100 by 13200
    // dots.
    WriteGeometry(context, kOutputGeometry, ToDots(length, GetItemValue(context, kSettingDstResolutionH)),
                  ToDots(width, GetItemValue(context, kSettingDstResolutionW)), area);
}

void ComputeOutputPaperGeometry(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode,
                                LandscapeSwap swap) {
    if (context == nullptr || (devmode = FieldsOrContext(context, devmode)) == nullptr) return;
    SIZE millimetres{};
    // Done before any early return, so the millimetre settings are refreshed on all the paths
    // below.
    if (GetOutputPaperSize(context, &millimetres)) {
        SetItemValue(context, kSettingDstPaperLengthMm, millimetres.cy);
        SetItemValue(context, kSettingDstPaperWidthMm, millimetres.cx);
    }
    if (IsSameSizeOutputPaper(paper)) {
        // From here the source's code stands in for the output code; a known source paper goes on
        // below like an ordinary output paper.
        paper = GetPublicDevMode(devmode)->dmPaperSize;
        if (FindFreeSizePaper(context, paper)) {
            // Copies what the settings hold now, including any clamping and exchange of sides
            // already applied to the source.
            for (uint16_t i = 0; i < kGeometrySettingCount; ++i) {
                SetItemValue(context, kOutputGeometry + i, GetItemValue(context, kSourceGeometry + i));
            }
            return;
        }
    }
    // The output setting's value map may lack a code taken from the source, so the paper size
    // setting's map is used instead.
    const uint16_t mapId = HasOptionValue(context, FindSettingItem(context, id), paper) ? id : kSettingPaperSize;
    const PaperArea area = FindPaperArea(context, OptionOf(context, mapId, paper));
    if (FindFreeSizePaper(context, paper)) {
        LoadAllFreeSizes(context);
        int slot = 0;
        const FreeSizeRecord* record = RefreshFreeSizeRecord(context, paper, &slot);
        if (record == nullptr) return;
        ApplyFreeSizeRecord(context, slot);
        SetOutputGeometryFromCustomSize(context, devmode, *record, area.rectangle, swap);
        return;
    }
    // Any other code leaves the six output settings as they were.
    if (ValidateDmPaperSize(paper, context) && area.found) WriteAreaGeometry(context, kOutputGeometry, area);
}

void ComputeOutputPaperGeometryOriented(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode) {
    ComputeOutputPaperGeometry(paper, id, context, devmode, LandscapeSwap::Yes);
}
void ComputeOutputPaperGeometryUpright(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode) {
    ComputeOutputPaperGeometry(paper, id, context, devmode, LandscapeSwap::No);
}

int GetFreeSizePaperTray(PrinterContext* context, LONG_PTR paper, int mode) {
    if (context == nullptr || !IsCustomPaperSize(paper)) return 0;
    // The slot is refreshed before the mode is looked at, so even an unsupported mode reloads the
    // record.
    const FreeSizeRecord* record = RefreshFreeSizeRecord(context, paper, nullptr);
    if (record == nullptr) return 0;
    // A stored tray of 0 reads the same as the 0 returned when there is no record.
    if (mode == 0) return record->tray;
    if (mode == 1) {
        SetItemValue(context, kSettingDefaultSource, record->tray);
        return 1;
    }
    return 0;
}

}  // namespace tavl
