// The notifications that the libraries' utility modules answer.
#include "common/feature_modules/utility_notifications.h"

#include <iterator>
#include <string>

#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_state.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/notification_parameters.h"
#include "common/feature_modules/spool_type_action.h"
#include "common/ini/ini_access.h"
#include "common/install/printer_install.h"
#include "common/paper/duplex_scale_area.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr uint32_t kSmallRegionalPaper = 1;
constexpr uint32_t kLargeRegionalPaper = 2;

// Codes of the senders whose parameters the answers below fill.
enum : uint32_t {
    kNotifyBidiState = 17,
    kNotifyAskTrayDetails = 21,
    kNotifyFullQueryDone = 22,
    kNotifyListAllResolutions = 30,
    kNotifyResolutionReply = 32,
    kNotifyListAllBins = 33,
    kNotifyFlagQuery = 50,
    kNotifyMerged = 52,
    kNotifyDerived = 53,
    kNotifyDriverVersionText = 57,
    kNotifyGammaOverride = 65,
};

constexpr uint16_t kSettingHiddenModePrintBox = 1086;  // wdmHiddenModePrintBox
constexpr uint16_t kSettingOutputOptionTypeHdd = 10070;  // tdmOutputOptionTypeHDD
constexpr uint16_t kSettingOptionCode16 = 10021;         // the installed option of device code 16
constexpr uint32_t kFlagQueryBit = 0x10;
constexpr INT kGammaUnset = 99;  // "SetGamma" absent
constexpr uint32_t kVersionStep = 4;
constexpr uint32_t kVersionCeiling = 99;
constexpr uint32_t kVersionStepLimit = 96;

int AnswerRegionalPaperSize(PrinterContext* context, void* parameter) {
    if (!parameter) return 1;
    const LONG_PTR fit = GetItemValue(context, kSettingPaperFitType);
    *static_cast<uint32_t*>(parameter) = fit == 2 || fit == 4 ? kSmallRegionalPaper : kLargeRegionalPaper;
    return 1;
}

int AnswerJobStart(PrinterContext* context, void*) {
    const ImageRecord item = FindImageItem(context, kSettingDuplexAutoScale);
    if (item && !IsOptionDisabled(item, 0, context) && !IsOptionHidden(item, 0, context) &&
        GetItemValue(context, kSettingDuplexAutoScale) != 0) {
        ApplyDuplexScaleArea(context);
    }
    return 1;
}

// 4 and 5: the field-name pass (every setting kept in the INI under its field name) skips the
// setting: it is neither written nor read there.
int AnswerSkipItem(PrinterContext*, void* parameter) {
    if (parameter) static_cast<ItemNotification*>(parameter)->answer = 1;
    return 1;
}

// 18: the print-box mode of the per-printer settings INI. The renderer keeps no gamma choice.
int AnswerSettingsLoaded(PrinterContext* context, void*) {
    const WCHAR* ini = GetSettingsIniPath(context);
    SetItemValue(context, kSettingHiddenModePrintBox, ini ? ReadIniInt(u"PrintBox", u"Mode", 0, ini) : 0);
    return 1;
}

// 30 and 33: every resolution is listed; the bin list follows the one-step source option.
int AnswerListAllResolutions(PrinterContext*, void* parameter) {
    if (parameter) *static_cast<uint32_t*>(parameter) = 1;
    return 1;
}

int AnswerListAllBins(PrinterContext* context, void* parameter) {
    if (parameter) *static_cast<uint32_t*>(parameter) = static_cast<uint32_t>(GetItemValue(context, kSettingSourceOption1Step));
    return 1;
}

// 32: a resolution the model refused becomes the print-quality mode and value of the media type.
int AnswerResolutionReply(PrinterContext* context, void* parameter) {
    if (!parameter) return 1;
    auto& reply = *static_cast<ResolutionReply*>(parameter);
    const LONG_PTR media = GetItemValue(context, kSettingMediaType);
    const bool coarseMedia = media == 1 || media == 257 || media == 274 || media == 276;
    const bool fine = reply.reply > 600;
    uint16_t mode = fine ? 5 : 1;
    LONG_PTR value = 600;
    if (coarseMedia) {
        mode = fine ? 4 : 1;
        value = fine ? 600 : 300;
    }
    if (context->workArea) context->workArea->resolutionRuleCode = mode;
    if (reply.item && reply.item->valueMap && (GetImageItemType(context, reply.item->settingId) & 0x1)) {
        value = value == 600 ? 36 : 35;
    }
    reply.reply = value;
    return 1;
}

// 49: a new connection has the model database written.
int AnswerConnectionInstalled(PrinterContext*, void* parameter) {
    if (!parameter) return 1;
    auto& notification = *static_cast<ConnectionInstallNotification*>(parameter);
    if (notification.eventKind == kInstallConnection) notification.answer = 1;
    return 1;
}

int AnswerFlagQuery(PrinterContext*, void* parameter) {
    if (!parameter) return 1;
    auto& query = *static_cast<FlagQueryNotification*>(parameter);
    if (query.flags & kFlagQueryBit) query.answer = 1;
    return 1;
}

// 52 and 53: the EMF-spool choice follows the merged device mode.
int AnswerMerged(PrinterContext* context, void*) {
    RunFeatureModuleAction(context, kActionSpoolType);
    return 1;
}

// 57: the leading number n of the text becomes n + 4, or 99 from 96 on; the rest follows it.
int AnswerDriverVersionText(PrinterContext*, void* parameter) {
    if (!parameter) return 1;
    auto& text = *static_cast<DriverVersionTextParameter*>(parameter);
    if (!text.buffer || text.capacity == 0) return 1;
    uint32_t digits = 0;
    uint32_t number = 0;
    while (digits < text.capacity && text.buffer[digits] >= u'0' && text.buffer[digits] <= u'9') {
        if (number < kVersionStepLimit) number = number * 10 + static_cast<uint32_t>(text.buffer[digits] - u'0');
        ++digits;
    }
    if (digits == 0) return 1;
    number = number < kVersionStepLimit ? number + kVersionStep : kVersionCeiling;
    // The rest of the text, read no further than the buffer reaches.
    size_t restEnd = digits;
    while (restEnd < text.capacity && text.buffer[restEnd] != 0) ++restEnd;
    const std::u16string rest(text.buffer + digits, text.buffer + restEnd);
    FormatWide(text.buffer, text.capacity, u"%u%s", number, rest.c_str());
    return 1;
}

// The user's gamma choice: "SetGamma" of the printer's section of the per-printer settings INI.
INT ReadSetGamma(PrinterContext* context) {
    const WCHAR* ini = GetSettingsIniPath(context);
    return ini ? ReadIniInt(GetPrinterName(context), u"SetGamma", kGammaUnset, ini) : kGammaUnset;
}

// 65: the gamma is to be asked while the user never set it.
int AnswerGammaOverride(PrinterContext* context, void* parameter) {
    if (!parameter) return 1;
    if (ReadSetGamma(context) == kGammaUnset) static_cast<OverrideNotification*>(parameter)->answer = 1;
    return 1;
}

// 17: the device-state check found no stored result. Unless the user chose gamma 1, the printer's
// gamma values are asked first (while the stored query result is unusable or the user never chose)
// and kept in the settings INI; then the device is queried and its result is the answer.
int AnswerBidiState(PrinterContext* context, void* parameter) {
    if (!parameter) return 1;
    const INT setGamma = ReadSetGamma(context);
    const bool askGamma = (IsBidiUnavailable(context) || setGamma == kGammaUnset) && setGamma != 1;
    if (askGamma && QueryPrinterGamma(context, nullptr, false) == 1) {
        constexpr struct {
            uint16_t setting;
            const WCHAR* key;
        } kGammaKeys[] = {{10281, u"GammaC"}, {10282, u"GammaM"}, {10283, u"GammaY"}, {10284, u"GammaK"}};
        const WCHAR* ini = GetSettingsIniPath(context);
        for (const auto& gamma : kGammaKeys) {
            WCHAR text[16];
            FormatWide(text, std::size(text), u"%d", static_cast<int>(GetItemValue(context, gamma.setting)));
            if (ini) WriteIniString(GetPrinterName(context), gamma.key, text, ini);
        }
    }
    auto& state = *static_cast<BidiStateNotification*>(parameter);
    state.answer = static_cast<uint32_t>(RefreshDeviceConfigFromPage(context, nullptr));
    return 1;
}

// 21: a device query asks for no tray details.
int AnswerTrayDetails(PrinterContext*, void* parameter) {
    if (parameter) static_cast<TrayDetailsRequest*>(parameter)->answer = 0;
    return 1;
}

// 22: a full device query succeeded: the hard disk and option code 16 count as installed.
int AnswerFullQueryDone(PrinterContext* context, void*) {
    SetItemValue(context, kSettingOutputOptionTypeHdd, 1);
    SetItemValue(context, kSettingOptionCode16, 1);
    return 1;
}

using Answer = int (*)(PrinterContext* context, void* parameter);

struct NotificationAnswer {
    uint32_t code;
    Answer answer;
};

// The renderer's and the application library's answers: the user-interface library's without its
// page, dialog, device-query and installation codes.
constexpr NotificationAnswer kPagelessAnswers[] = {
    {kNotifySaveItem, AnswerSkipItem},
    {kNotifyLoadItem, AnswerSkipItem},
    {kNotifyLoaded, AnswerSettingsLoaded},
    {kNotifyListAllResolutions, AnswerListAllResolutions},
    {kNotifyResolutionReply, AnswerResolutionReply},
    {kNotifyListAllBins, AnswerListAllBins},
    {kNotifyJobStart, AnswerJobStart},
    {kNotifyConnectionInstalled, AnswerConnectionInstalled},
    {kNotifyFlagQuery, AnswerFlagQuery},
    {kNotifyMerged, AnswerMerged},
    {kNotifyDerived, AnswerMerged},
    {kNotifyRegionalPaperSize, AnswerRegionalPaperSize},
    {kNotifyDriverVersionText, AnswerDriverVersionText},
    {kNotifyGammaOverride, AnswerGammaOverride},
};

// The application library's own answers beside the renderer's: its device queries.
constexpr NotificationAnswer kApplicationAnswers[] = {
    {kNotifyBidiState, AnswerBidiState},
    {kNotifyAskTrayDetails, AnswerTrayDetails},
    {kNotifyFullQueryDone, AnswerFullQueryDone},
};

}  // namespace

int UtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void*) {
    return code == kNotifyRegionalPaperSize ? AnswerRegionalPaperSize(context, parameter) : 0;
}

int RendererUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void*) {
    if (context == nullptr) return 0;
    for (const NotificationAnswer& row : kPagelessAnswers) {
        if (row.code == code) return row.answer(context, parameter);
    }
    return 0;
}

int ApplicationUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData) {
    if (context == nullptr) return 0;
    for (const NotificationAnswer& row : kApplicationAnswers) {
        if (row.code == code) return row.answer(context, parameter);
    }
    return RendererUtilityNotification(context, code, parameter, privateData);
}

}  // namespace tavl
