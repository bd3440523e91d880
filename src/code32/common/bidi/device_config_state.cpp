// What the property sheets learn about the device configuration without asking the device.
#include <iterator>

#include "common/bidi/device_config_state.h"

#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_cache.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/notification_parameters.h"
#include "common/ini/ini_access.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Answers from stored data whether the device configuration is known, and carries the device's
// default trays over to the user's settings. The cache section, when it applies, takes precedence
// over printer data throughout. Where stored data do not settle the state, the feature modules are
// asked by notification. Applying the trays and recording it are separate steps:
// ApplyBidiTrayDefaults does not set BidiExFlag, so ApplyBidiExDone has to follow or the next call
// copies the trays again.
constexpr WCHAR kKeyBidiExFlag[] = u"BidiExFlag";
constexpr uint32_t kNotifyBidiState = 17;
constexpr uint32_t kNotifyBidiStateOverride = 65;

// A device default tray and the user's tray settings it becomes.
struct TrayDefaultRow {
    uint16_t deviceDefault;
    uint16_t userTray;
};
// Device setting 10276 appears twice because one device default feeds both the front and the back
// cover tray.
constexpr TrayDefaultRow kTrayDefaults[] = {
    {10276, 125},  // tdmCoverDefTray -> tdmCoverInputTray
    {10276, 127},  // tdmCoverDefTray -> tdmBackCoverInputTray
    {10277, 123},  // tdmMPDefTray -> tdmMPInputTray
    {10288, 408},  // tdmReverseCoverDefTray -> tdmReverseCoverInputTray
};

// The cache holds the flag for this printer (not remote, key present).
bool CacheHoldsExFlag(PrinterContext* context) {
    return GetRemotePrinterFlag(context) != 1 &&
           ReadBidiCacheInt(context, kKeyBidiExFlag, kBidiCacheAbsent) != kBidiCacheAbsent;
}

// The "BidiExFlag" that applies is set: the cache key when it holds one, else printer data bit 0.
bool IsExFlagSet(PrinterContext* context) {
    // The cache key decides alone when present: a stored 0 means not applied, even if bit 0 is set
    // in printer data.
    if (CacheHoldsExFlag(context)) return ReadBidiCacheInt(context, kKeyBidiExFlag, 0) != 0;
    uint32_t flag = 0;
    return ReadPrinterDataValue(context->printer, &flag, sizeof flag, kKeyBidiExFlag) && (flag & 1);
}

}  // namespace

int IsBidiUnavailable(PrinterContext* context) {
    if (IsBidiCacheInUse(context)) return IsBidiCacheValid(context) ? 0 : 1;
    return IsBidiFlagSet(context->printer, context) ? 0 : 1;
}

uint32_t GetDeviceConfigState(PrinterContext* context, uint32_t value) {
    if (!IsBidiSupported(context)) return 1;
    if (IsBidiCacheInUse(context)) {
        // SetBidiAvailableFlag returns 1, so a valid cache gives 1, while a section whose BidiFlag
        // is 0 leaves the answer to the modules.
        return IsBidiCacheValid(context) ? SetBidiAvailableFlag(context) : SendBidiStateNotification(context, value);
    }
    // The override is asked only when printer data hold the flag; a non-zero answer sets the
    // stored state aside and sends the ordinary notification instead.
    if (!IsBidiFlagSet(context->printer, context) || QueryBidiStateOverride(context) != 0) {
        return SendBidiStateNotification(context, value);
    }
    SetBidiAvailableFlag(context);
    BYTE flags = 0;
    // Read as a single byte, the size WriteBidiFunc stores. If it cannot be read, the current
    // function flags stay and the result is still 1.
    if (ReadPrinterDataValue(context->printer, &flags, sizeof flags, u"BidiFunc")) SetBidiFuncFlags(context, flags);
    return 1;
}

int SetBidiAvailableFlag(PrinterContext* context) {
    if (IsBidiSupported(context)) {
        SetDmBidiSucceededOn(context);
    } else {
        SetDmBidiSucceededOff(context);
    }
    return 1;
}

int IsBidiExApplied(PrinterContext* context) {
    if (IsExFlagSet(context)) return 1;
    // Printer data that cannot be written count as applied: the mark could not be kept, and the
    // trays would be copied over the user's choice each time.
    return IsPrinterDataWritable(context) ? 0 : 1;
}

void ApplyBidiExDone(PrinterContext* context) {
    if (CacheHoldsExFlag(context)) {
        // The mark goes where IsExFlagSet will look for it; with the key in the cache, a mark in
        // printer data would be ignored.
        WriteBidiCacheString(context, kKeyBidiExFlag, u"1");
        return;
    }
    const uint32_t flag = 1;
    WritePrinterDataBinary(context->printer, &flag, sizeof flag, kKeyBidiExFlag);
}

void ApplyBidiTrayDefaults(PrinterContext* context) {
    if (IsBidiExApplied(context)) return;
    for (const TrayDefaultRow& row : kTrayDefaults) {
        if (IsExFlagSet(context)) break;
        SetItemValue(context, row.userTray, GetItemValue(context, row.deviceDefault));
    }
    const LONG_PTR chapterTray = GetItemValue(context, kSettingChapterDefTray1);
    // The chapter tray is handled apart from the table because it is also written to the settings
    // ini file, under the printer's name.
    SetItemValue(context, kSettingChapterTray, chapterTray);
    const WCHAR* iniPath = GetSettingsIniPath(context);
    if (iniPath && iniPath[0]) {
        WCHAR text[16];
        FormatWide(text, std::size(text), u"%d", static_cast<int>(chapterTray));
        WriteIniString(GetPrinterName(context), u"wdmChapterTray", text, iniPath);
    }
}

uint32_t SendBidiStateNotification(PrinterContext* context, uint32_t value) {
    // The answer starts at 0, which is what the caller gets when no module fills it in.
    BidiStateNotification record{value, 0};
    NotifyFeatureModules(context, kNotifyBidiState, &record);
    return record.answer;
}

uint32_t QueryBidiStateOverride(PrinterContext* context) {
    OverrideNotification record{0};
    NotifyFeatureModules(context, kNotifyBidiStateOverride, &record);
    return record.answer;
}

}  // namespace tavl
