// ColourObjectBindingTable and the rebinding of the quality sheet's controls to one object.
#include "ui2k/colour_adjust/colour_object_bindings.h"

#include <cstring>
#include <iterator>

#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_lookup.h"
#include "ui2k/change/setting_changes.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

constexpr uint16_t kSamplePicture = 2241;

// The line and image settings follow the text ones (Line and Image in place of Text in their names).
constexpr ColourObjectBinding kColourObjectBindings[] = {
    {kUserQualityPage, 2233, {137, 883, 884, 885}},  // tdmDitherType, wdmDitherTypeText ...
    {kUserQualityPage, 2220, {133, 877, 878, 879}},  // tdmColorMatchingMode, wdmColorMatchingText ...
    {kUserQualityPage, 2222, {134, 880, 881, 882}},  // tdmColorMode, wdmColorModeText ...
    {kUserQualityPage, 2228, {132, 874, 875, 876}},  // tdmICMIntent, wdmICMIntentText ...
    {kColourBalancePage, 2244, {138, 886, 887, 888}},  // tdmBrightness, wdmBrightnessText ...
    {kColourBalancePage, 2243, {138, 886, 887, 888}},
    {kColourBalancePage, 2247, {139, 889, 890, 891}},  // tdmContrast, wdmContrastText ...
    {kColourBalancePage, 2246, {139, 889, 890, 891}},
    {kColourBalancePage, 2250, {140, 892, 893, 894}},  // tdmSaturation, wdmSaturationText ...
    {kColourBalancePage, 2249, {140, 892, 893, 894}},
    {kColourBalancePage, 2253, {141, 895, 896, 897}},  // tdmColorBalanceR, wdmColorBalanceRText ...
    {kColourBalancePage, 2252, {141, 895, 896, 897}},
    {kColourBalancePage, 2255, {142, 898, 899, 900}},  // tdmColorBalanceG, wdmColorBalanceGText ...
    {kColourBalancePage, 2254, {142, 898, 899, 900}},
    {kColourBalancePage, 2257, {143, 901, 902, 903}},  // tdmColorBalanceB, wdmColorBalanceBText ...
    {kColourBalancePage, 2256, {143, 901, 902, 903}},
    {kColourBalancePage, kSamplePicture, {0, 0, 0, 0}},
    {0, 0, {0, 0, 0, 0}},
};
static_assert(std::size(kColourObjectBindings) == 18);

// The sample's six adjustments per object: brightness, contrast, saturation, red, green, blue.
constexpr uint16_t kSampleAdjustments[kColourObjectCount][6] = {
    {138, 139, 140, 141, 142, 143},
    {886, 889, 892, 895, 898, 901},
    {887, 890, 893, 896, 899, 902},
    {888, 891, 894, 897, 900, 903},
};

// The sample keeps the rest of its kind data; its adjustments become the object's.
void BindSample(ControlRecord& sample, int object, ColourSampleCopies* copies) {
    const void* current = GetKindData(&sample, kKindDataColourSample);
    if (!copies || !current) return;
    ColourSampleData& copy = copies->objects[object];
    if (current != &copy) std::memcpy(&copy, current, sizeof copy);
    std::memcpy(copy.adjustments, kSampleAdjustments[object], sizeof copy.adjustments);
    sample.kindData = &copy;
}

}  // namespace

const ColourObjectBinding* GetColourObjectBindings() { return kColourObjectBindings; }

void BindControlSetting(PrinterContext* context, ControlRecord* control, uint16_t settingId) {
    if (!control) return;
    control->setting = FindSettingItem(context, settingId);
    if (SettingItem* row = control->setting)
        row->state = static_cast<uint16_t>((row->state & ~kSettingChangeMask) | kSettingChanged);
}

void BindColourObject(PrinterContext* context, ColourObject object, ColourSampleCopies* copies) {
    const int column = static_cast<int>(object);
    if (!context || column < 0 || column >= kColourObjectCount) return;
    for (const ColourObjectBinding* row = kColourObjectBindings; row->controlId != 0; ++row) {
        PageRecord* page = FindPage(context, row->pageId);
        ControlRecord* control = page ? FindControl(context, page, row->controlId) : nullptr;
        if (!control) continue;  // a control the model's pages do not have
        if (row->controlId == kSamplePicture) {
            BindSample(*control, column, copies);
            continue;
        }
        BindControlSetting(context, control, row->settings[column]);
    }
}

}  // namespace tavl
