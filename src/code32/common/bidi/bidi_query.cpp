// One device query of either generation: the switches, the library session, the model check and
// the part of the query the flags select.
#include <iterator>

#include "common/bidi/bidi_query.h"

#include "common/base/owned_handles.h"
#include "common/bidi/bidi_config_query.h"
#include "common/module_ini/model_name.h"
#include "common/bidi/bidi_session.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Carries one query from the model names to the chosen part. QueryDeviceConfigOf loads the
// library, opens the printer, compares the device's model with the permitted ones and starts the
// query, and each step depends on the one before. The channel it then builds borrows the table and
// device handle from the local session, so the session has to outlive the selected part. The two
// public wrappers differ only in the generation they pass.
constexpr size_t kModelNameChars = 33;
// The model list "Models1", "Models2", ... is read up to this many sections.
constexpr int kMaxModelSections = 999;

int ReadSwitch(PrinterContext* context, const WCHAR* key) {
    const WCHAR* path = GetSettingsIniPath(context);
    // Only a path with a drive letter is read; a missing, empty or network path gives 0. With a
    // valid path an absent key defaults to 1, so the switch is on, while a value such as 2 counts
    // as off.
    if (!path || !path[0] || path[1] != u':') return 0;
    return ReadIniInt(GetLanguageSection(context), key, 1, path) == 1 ? 1 : 0;
}

bool ReadModelEntry(PrinterContext* context, int number, WCHAR* entry) {
    WCHAR section[16];
    FormatWide(section, std::size(section), u"Models%d", number);
    // Cleared first, so a read that places nothing is seen as a missing entry.
    entry[0] = 0;
    ReadIniString(section, GetDriverName(context), u"", entry, kModelNameChars, GetModelIniPath(context));
    return entry[0] != 0;
}

// The device's model against the model INI's list (or the driver's own model name when the list is
// empty). With the check switched off every device passes.
bool PassesModelCheck(PrinterContext* context, const WCHAR* driverModel, const WCHAR* deviceModel) {
    if (!IsBidiModelCheckOn(context)) return true;
    WCHAR entry[kModelNameChars];
    if (!ReadModelEntry(context, 1, entry)) return WideCompare(deviceModel, driverModel) == 0;
    // The first number without an entry ends the list: with Models1 and Models3 but no Models2,
    // Models3 is never compared.
    for (int number = 1; number <= kMaxModelSections && ReadModelEntry(context, number, entry); ++number) {
        if (WideCompare(deviceModel, entry) == 0) return true;
    }
    return false;
}

// Information takes precedence over gamma, and the first generation ignores the gamma flag and
// gets the full configuration. RunSelectedPart makes the same choices and must stay in step, or
// the replies requested would not belong to the mode started.
DWORD QueryMode(BidiGeneration generation, uint16_t flags) {
    if (flags & kBidiInformation) {
        return generation == BidiGeneration::First ? kBidiModeInformation1 : kBidiModeInformation2;
    }
    if (generation == BidiGeneration::Second && (flags & kBidiGamma)) return kBidiModeGamma2;
    return kBidiModeFullConfig;
}

int RunSelectedPart(BidiGeneration generation, PrinterContext* context, const BidiChannel& channel, uint16_t flags) {
    if (flags & kBidiInformation) {
        const int result = RunInformationQuery(context, channel);
        // The first generation stops here. The second goes on to the page counter, whose result
        // becomes the result of the query.
        if (generation == BidiGeneration::First || !result) return result;
        return RunPageCounterQuery(context, channel);
    }
    if (generation == BidiGeneration::Second && (flags & kBidiGamma)) return RunGammaQuery(context, channel);
    return RunFullConfigQuery(context, channel);
}

}  // namespace

// QueryDeviceConfigOf does not consult this switch, only the model check one.
int IsBidiSupported(PrinterContext* context) { return ReadSwitch(context, u"bIsBIDISupportForTAVL"); }
int IsBidiModelCheckOn(PrinterContext* context) { return ReadSwitch(context, u"bIsBIDISupportForTAVLModel"); }

int QueryDeviceConfigOf(BidiGeneration generation, PrinterContext* context, uint16_t flags) {
    MemoryBlock<WCHAR[]> deviceModel = AllocArrayBlock<WCHAR>(kModelNameChars + 1);
    if (!deviceModel) return 0;
    const WCHAR* driverModel = GetModelName(context);
    if (!driverModel || !driverModel[0]) return 0;
    BidiSession session;
    if (!session.Load(generation, flags) || !session.Open(context)) return 0;
    const BidiApiTable& api = session.Api();
    // Covers all 34 characters of the buffer, one more than the library is told about.
    for (size_t i = 0; i <= kModelNameChars; ++i) deviceModel[i] = 0;
    if (!api.getModelName || !api.getModelName(session.Device(), 0, deviceModel.get(), kModelNameChars)) return 0;
    // Ends the name at 32 characters even if the library filled the buffer without a terminator.
    deviceModel[kModelNameChars - 1] = 0;
    if (!PassesModelCheck(context, driverModel, deviceModel.get())) return 0;
    HANDLE query = nullptr;
    DWORD reserved = 0;
    // The query parts call these slots without testing them, so a table lacking one is turned away
    // before the query starts.
    if (!api.beginQuery || !api.getItem || !api.openCategory || !api.getCategoryItem) return 0;
    if (!api.beginQuery(session.Device(), &query, QueryMode(generation, flags), &reserved) &&
        GetLastError() != kBidiStartedAnyway) {
        return 0;
    }
    return RunSelectedPart(generation, context, BidiChannel{&api, session.Device(), query}, flags);
}

int QueryDeviceConfig(PrinterContext* context, uint16_t flags) {
    return QueryDeviceConfigOf(BidiGeneration::First, context, flags);
}

int QueryDeviceConfig2(PrinterContext* context, uint16_t flags) {
    return QueryDeviceConfigOf(BidiGeneration::Second, context, flags);
}

}  // namespace tavl
