// ColorAdjustAction: the model's action codes 100-110 that bind the user print-quality sheet to the
// colour settings of the chosen object.
#include <iterator>

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/windows/commctrl.h"
#include "ui2k/colour_adjust/colour_adjust_module.h"

namespace tavl {
namespace {

constexpr uint16_t kModeChoice = 2203;    // TPD_IDC_USER_QUALITY_CHOICE_MODE
constexpr uint16_t kIntentChoice = 2229;  // TPD_IDC_USER_QUALITY_CHOICE_INTENT
constexpr uint16_t kSettingModeChoice = 1331;
constexpr uint16_t kSettingAdjustMode = 128;   // tdmAdjustMode
constexpr uint16_t kSettingAdjustObject = 129; // tdmAdjustObject: 0 text, 1 lines, 2 images
constexpr uint16_t kObjectIntents[] = {874, 875, 876};  // wdmICMIntentText, ...Line, ...Image

enum ActionCode : uint16_t {
    kClearMode = 100,
    kBindText = 101,
    kBindLine = 102,
    kBindImage = 103,
    kRefreshText = 104,
    kRefreshLine = 105,
    kRefreshImage = 106,
    kBindCommon = 107,
    kRefreshCommon = 108,
    kRefreshChosenObject = 109,
    kBindIntent = 110,
};

// The mode choice shows no mode.
void ClearModeChoice(PrinterContext* context) {
    SetItemOptionValue(context, kSettingModeChoice, -1);
    PageRecord* page = FindPage(context, kUserQualityPage);
    const ControlRecord* choice = page ? FindControl(context, page, kModeChoice) : nullptr;
    if (choice && choice->window) SendMessageW(choice->window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// The setting of the intent choice: the common intent without ICM matching (type 0), the chosen
// object's intent with it (types 1 and 2); 0 when there is none to bind.
uint16_t IntentSetting(PrinterContext* context) {
    const LONG_PTR type = GetItemValue(context, kSettingIcmType);
    if (type == 0) return kSettingIcmIntentItem;
    if (type != 1 && type != 2) return 0;
    const LONG_PTR object = GetItemValue(context, kSettingAdjustObject);
    return object >= 0 && object < static_cast<LONG_PTR>(std::size(kObjectIntents)) ? kObjectIntents[object] : 0;
}

void BindIntentChoice(PrinterContext* context) {
    ClearModeChoice(context);
    if (GetItemValue(context, kSettingAdjustMode) == 0) return;
    const uint16_t settingId = IntentSetting(context);
    PageRecord* page = FindPage(context, kUserQualityPage);
    ControlRecord* choice = page ? FindControl(context, page, kIntentChoice) : nullptr;
    if (!settingId || !choice) return;
    BindControlSetting(context, choice, settingId);
}

// Binds the object, then clears the mode choice and binds the intent choice.
void RefreshObject(PrinterContext* context, ColourObject object, ColourSampleCopies* copies) {
    BindColourObject(context, object, copies);
    ClearModeChoice(context);
    BindIntentChoice(context);
}

}  // namespace

int ColorAdjustAction(PrinterContext* context, uint16_t action, void* privateData) {
    if (!HasWorkArea(context)) return 0;
    ColourSampleCopies* copies = privateData ? &static_cast<ColourAdjustState*>(privateData)->samples : nullptr;
    switch (action) {
        case kClearMode: ClearModeChoice(context); return 1;
        case kBindText: BindColourObject(context, ColourObject::Text, copies); return 1;
        case kBindLine: BindColourObject(context, ColourObject::Line, copies); return 1;
        case kBindImage: BindColourObject(context, ColourObject::Image, copies); return 1;
        case kBindCommon: BindColourObject(context, ColourObject::Common, copies); return 1;
        case kRefreshText: RefreshObject(context, ColourObject::Text, copies); return 1;
        case kRefreshLine: RefreshObject(context, ColourObject::Line, copies); return 1;
        case kRefreshImage: RefreshObject(context, ColourObject::Image, copies); return 1;
        case kRefreshCommon: RefreshObject(context, ColourObject::Common, copies); return 1;
        case kRefreshChosenObject: {
            // Objects 0-2 are text, lines and images; any other value only binds the intent.
            constexpr ColourObject kChosen[] = {ColourObject::Text, ColourObject::Line, ColourObject::Image};
            const LONG_PTR object = GetItemValue(context, kSettingAdjustObject);
            if (object >= 0 && object < static_cast<LONG_PTR>(std::size(kChosen)))
                RefreshObject(context, kChosen[object], copies);
            BindIntentChoice(context);
            return 1;
        }
        case kBindIntent: BindIntentChoice(context); return 1;
        default: return 0;
    }
}

int SettingsFileLoadedHook(PrinterContext*) { return 0; }

}  // namespace tavl
