// The test page's device mode from a printer context of the sample printer.
#include "test_page_devmode.h"

#include <cstring>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "platform/spooler/devmode.h"

namespace tavl::printhost {
namespace {

struct SettingValue {
    uint16_t id;
    LONG_PTR value;
};

constexpr uint16_t kImagePrintSetting = 174;
constexpr uint16_t kTextBitmapSetting = 167;  // tdmQualityFuncTextBitmap: TrueType text as bitmaps

constexpr SettingValue kTestPageSettings[] = {
    {174, 1},   // tdmImagePrint: banded raster output
    {175, 1},   // tdmColorProcess: black and white ...
    {15, 1},    // dmColor: ... monochrome, so the bands are 1-bit
    {8, 11},    // dmPaperSize: DMPAPER_A5
};

}  // namespace

std::vector<BYTE> TestPageDevMode(HANDLE printer, bool raster, TextOutput text) {
    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
    if (!context) return {};
    for (const SettingValue& setting : kTestPageSettings) SetItemValue(context, setting.id, setting.value);
    if (!raster) SetItemValue(context, kImagePrintSetting, 0);
    if (text == TextOutput::Bitmaps) SetItemValue(context, kTextBitmapSetting, 1);
    const auto* devMode = reinterpret_cast<const DEVMODEW*>(context->devMode->bytes);
    const size_t size = size_t{devMode->dmSize} + devMode->dmDriverExtra;
    std::vector<BYTE> bytes(context->devMode->bytes, context->devMode->bytes + std::min<size_t>(size, GetDevModeBufferSize()));
    ClosePrinterContext(context);
    FlushContextCache(1);
    return bytes;
}

}  // namespace tavl::printhost
