// The render settings of a device record, read from its printer context.
#include "gr2k/render_settings.h"

#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/paper/paper_areas.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "gr2k/device_record.h"

namespace tavl::gr {
namespace {

// Copies the settings of a printer context into the fields of a device record, which the stream
// code then reads directly. The order matters: the resolution must be known before the page
// geometry is converted, and the pass-through bit may clear the raster mode that the colour
// process choice tests afterwards. Failed lookups are not reported, since the reader's result is
// TRUE in every case.
constexpr uint16_t kDefaultResolution = 600;
constexpr LONG_PTR kFrontFuncFontOption = 0x80;
constexpr int16_t kColourProcessFromHiddenSwitch = 2;
constexpr LONG_PTR kPrintMethodSeven = 7;

LONG_PTR Setting(const DeviceRecord* record, uint16_t id) { return GetItemValue(record->context, id); }

// Dots in 0.1 mm at the resolution; unchanged when the resolution is 0.
void DotsToTenthMm(int32_t dots, uint16_t resolution, int32_t* tenthMm) {
    // At 600 dpi, 4800 dots give 4800 * 254 / 600 = 2032, or 203.2 mm. The product is formed in 64
    // bits because it would pass the 32-bit range above roughly 8.4 million dots.
    if (resolution != 0) *tenthMm = static_cast<int32_t>(static_cast<int64_t>(dots) * 254 / resolution);
}

}  // namespace

// Needs the record's context and resolution in place; with resolution 0 the two tenth-millimetre
// fields keep their old values.
void ReadPageGeometry(DeviceRecord* record) {
    PageGeometry& page = record->page;
    SIZE paper{};
    GetCurrentPaperSize(record->context, &paper);
    page.paperWidth = paper.cx;
    page.paperLength = paper.cy;
    page.physicalWidthDots = static_cast<int32_t>(Setting(record, kSettingSrcPaperWidthDot));
    page.physicalLengthDots = static_cast<int32_t>(Setting(record, kSettingSrcPaperLengthDot));
    page.printableWidthDots = static_cast<int32_t>(Setting(record, kSettingSrcPaperPrnWidthDot));
    page.printableLengthDots = static_cast<int32_t>(Setting(record, kSettingSrcPaperPrnLengthDot));
    DotsToTenthMm(page.printableWidthDots, record->resolution, &page.printableWidthTenthMm);
    DotsToTenthMm(page.printableLengthDots, record->resolution, &page.printableLengthTenthMm);
    page.paperSize = static_cast<int32_t>(Setting(record, kSettingPaperSize));
    page.offsetXDots = static_cast<int32_t>(Setting(record, kSettingSrcXOffset));
    page.offsetYDots = static_cast<int32_t>(Setting(record, kSettingSrcYOffset));
}

int ReadRenderSettings(DeviceRecord* record) {
    // The output-aborted mark lives in these flags too, so clearing them lets the stream accept
    // records again.
    record->jobFlags = 0;
    record->pageCount = 0;
    const auto resolution = static_cast<uint16_t>(Setting(record, kSettingPrintQuality));
    // The fallback also keeps the divisor of the dot conversion from being 0.
    record->resolution = resolution == 0 ? kDefaultResolution : resolution;
    // Turns the one-based setting into a zero-based index: 1 becomes 0 and 2 becomes 1.
    record->orientationIndex = static_cast<int16_t>(Setting(record, kSettingOrientation) - 1);
    record->colourProcess = static_cast<int16_t>(Setting(record, kSettingColorProcess));
    record->rasterMode = static_cast<int16_t>(Setting(record, kSettingImagePrint));
    record->language = static_cast<int16_t>(Setting(record, kSettingLanguageId));
    record->passThrough = static_cast<uint16_t>(Setting(record, kSettingJobStacker) & 1);
    // Must come before the colour process test below, which then sees raster mode 0 for a
    // pass-through job.
    if (record->passThrough) record->rasterMode = 0;
    record->machineColourType = static_cast<uint32_t>(Setting(record, kSettingMachineTypeColor));
    record->emfSpooling = static_cast<uint32_t>(Setting(record, kSettingExtOutputEmfSpool));
    record->colour = static_cast<uint32_t>(Setting(record, kSettingColor));
    record->copies = static_cast<int16_t>(Setting(record, kSettingCopies));
    record->colourMatching = static_cast<uint8_t>(Setting(record, kSettingColorMatching));
    record->icmType = static_cast<uint8_t>(Setting(record, kSettingIcmType));
    record->printArea = static_cast<int16_t>(Setting(record, kSettingExtPrintArea));
    record->deviceFontSwitch = static_cast<uint32_t>(Setting(record, kSettingHiddenFunc4));
    record->fontOptionFlag =
        Setting(record, kSettingHiddenFunc15) != 0 || (Setting(record, kSettingFrontFunc) & kFrontFuncFontOption) != 0;
    record->fontOption18 = static_cast<uint32_t>(Setting(record, kSettingHiddenFunc18));
    // A colour process that is already nonzero wins; the hidden switch only replaces 0, and only
    // in raster mode 0.
    if (record->rasterMode == 0 && record->colourProcess == 0 && Setting(record, kSettingHidden2Func9) != 0)
        record->colourProcess = kColourProcessFromHiddenSwitch;
    // The support setting decides which of two settings holds the text-as-bitmap switch.
    const uint16_t textBitmapId =
        Setting(record, kSettingTextBitmapSupport) != 0 ? kSettingTextBitmap : kSettingHiddenFunc26;
    record->textAsBitmap = Setting(record, textBitmapId) != 0;
    record->printMethod = static_cast<uint32_t>(Setting(record, kSettingPrnMethod));
    ReadPageGeometry(record);
    record->printMethod7 = record->printMethod == kPrintMethodSeven;
    record->pluginFileName = record->context->modelRecord ? record->context->modelRecord->outputPluginName : nullptr;
    // The stream reaches the pool and the job flags through its owner, so this must be set before
    // it allocates a block.
    record->stream.owner = record;
    return TRUE;
}

}  // namespace tavl::gr
