// The device queries the property sheets and the cross-driver request run: with the wait window
// where asked, and with the outcome recorded in the device configuration cache.
#include "common/bidi/bidi_query.h"

#include "common/base/owned_handles.h"
#include "common/bidi/bidi_fetch.h"
#include "common/bidi/device_config_cache.h"
#include "common/devmode/dm_state_flags.h"
#include "common/library_variant/library_variant.h"
#include "common/resources/status_dialog.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/spooler_queries.h"

namespace tavl {
namespace {

// Puts two checks before each device query: the printer must support bidirectional queries at all,
// then the queue must have them enabled and the device must answer a probe. The refresh functions
// choose a generation and flags and meet in RefreshWithRecording, which also stores the outcome.
// The information and gamma queries use the second generation and record no outcome here. A result
// of 1 can also mean that nothing was asked, because an unsupported printer returns it early.
constexpr uint16_t kWaitTextId = 7001;

// The wait window for the length of a query, when asked for and the library shows windows.
class WaitWindow {
public:
    // The library variant overrides the caller: with deviceQueriesShowNoWindow set, the handle
    // stays null even when show is true, and the destructor passes that null on to
    // CloseStatusDialog.
    WaitWindow(PrinterContext* context, bool show)
        : window_(show && !GetLibraryVariant().deviceQueriesShowNoWindow ? OpenStatusDialog(context, kWaitTextId)
                                                                         : nullptr) {}
    ~WaitWindow() { CloseStatusDialog(window_); }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

private:
    HWND window_;
};

void EmptyVersions(PrinterContext* context) {
    StoreItemText(context, kSettingSystemVersion, u"");
    StoreItemText(context, kSettingEmulationVersion, u"");
}

int Probe(BidiGeneration generation, PrinterContext* context, uint16_t flags) {
    return generation == BidiGeneration::First ? ProbeBidiDevice(context, flags) : ProbeBidiDevice2(context, flags);
}

// The device answers a probe of the generation on a queue with bidirectional support.
bool DeviceReachable(BidiGeneration generation, PrinterContext* context, uint16_t flags) {
    // The order spares work: on a queue without bidirectional support the probe does not run, so
    // no query library is loaded. The probe closes its own session before it returns.
    return IsBidiEnabled(context) && Probe(generation, context, flags);
}

int RefreshWithRecording(BidiGeneration generation, PrinterContext* context, uint16_t flags) {
    MemoryBlock<BYTE[]> systemVersion = AllocArrayBlock<BYTE>(GetItemCapacity(context, kSettingSystemVersion) + 1);
    MemoryBlock<BYTE[]> emulationVersion = AllocArrayBlock<BYTE>(GetItemCapacity(context, kSettingEmulationVersion) + 1);
    if (!systemVersion || !emulationVersion) return 0;
    if (!IsBidiSupported(context)) {
        SetDmBidiSucceededOff(context);
        return 1;
    }
    int result = 0;
    if (DeviceReachable(generation, context, flags)) {
        // Opened only after the probe, so an unreachable device brings up no window, and closed at
        // the end of this block, before the outcome is recorded.
        const WaitWindow wait(context, (flags & kBidiShowWaitWindow) != 0);
        result = QueryDeviceConfigOf(generation, context, flags);
    }
    if (result) {
        RecordDeviceQuerySuccess(context);
    } else {
        // An unreachable device and a failed query both end here. The version texts are emptied so
        // that those of an earlier query do not pass for current ones.
        SetDmBidiSucceededOff(context);
        EmptyVersions(context);
    }
    return result;
}

}  // namespace

int RefreshDeviceConfig(PrinterContext* context, HWND, uint16_t flags) {
    return RefreshWithRecording(BidiGeneration::First, context, flags);
}

int RefreshDeviceConfig2(PrinterContext* context, HWND, uint16_t flags) {
    return RefreshWithRecording(BidiGeneration::Second, context, flags);
}

int RefreshDeviceConfigQuiet(PrinterContext* context) { return RefreshDeviceConfig(context, nullptr, kBidiQuiet); }

int RefreshDeviceConfigFromPage(PrinterContext* context, HWND parent) {
    return RefreshDeviceConfig2(context, parent, kBidiShowWaitWindow);
}

int QueryDeviceInformation(PrinterContext* context, HWND) {
    if (!IsBidiSupported(context)) return 1;
    int result = 0;
    if (DeviceReachable(BidiGeneration::Second, context, kBidiInformation)) {
        const WaitWindow wait(context, true);
        result = QueryDeviceConfig2(context, kBidiInformation);
    }
    if (!result) {
        // Clears what an earlier query may have left, but unlike the refresh leaves the
        // BidiSucceeded state as it is.
        EmptyVersions(context);
        SetItemValue(context, kSettingTotalCounter, 0);
    }
    return result;
}

int QueryPrinterGamma(PrinterContext* context, HWND, bool showWindow) {
    if (!IsBidiSupported(context)) return 1;
    if (!DeviceReachable(BidiGeneration::Second, context, kBidiGamma)) return 0;
    const WaitWindow wait(context, showWindow);
    return QueryDeviceConfig2(context, kBidiGamma);
}

}  // namespace tavl
