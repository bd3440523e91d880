// The parts of one device query: the full configuration, the information, the page counter and the
// gamma values.
#include "common/bidi/bidi_config_query.h"

#include <cstring>

#include "common/bidi/bidi_device_codes.h"
#include "common/bidi/bidi_tray_query.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/device_code_tables.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/model_option_rules.h"
#include "common/model_tables/value_lists.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings_store/setting_persistence.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

// Runs the parts of a device query over a channel that is already open and turns the replies into
// setting values. Each Run function at the end picks the reply codes it needs, reads them through
// the fetch helpers, and maps device codes to setting ids before storing. A reply the device does
// not have leaves the query running, while a malformed one or a lack of memory ends it. Only the
// full configuration clears settings beforehand, so only it takes a backup and puts the device
// block back on failure.
constexpr uint32_t kNotifyFullQueryDone = 22;
constexpr uint32_t kMemoryTypeSecond = 2;

// The value lists whose settings a full query clears first: installed options and tray fields.
constexpr int kListsClearedBeforeQuery[] = {kInstalledSourceOptions, kInstalledOutputOptions, kTrayFieldSettings};

// Zeroing matters because the option reply names only what is installed: RunOptionQuery writes 1
// for reported options and never 0, so an option removed from the device would otherwise stay set.
// A list without a row is skipped.
void ClearQueriedSettings(PrinterContext* context) {
    for (int index : kListsClearedBeforeQuery) {
        const ValueListRow* row = GetIndexedValueList(index);
        for (int32_t i = 0; row && i < row->count; ++i) SetItemValue(context, static_cast<uint16_t>(row->values[i]), 0);
    }
}

// A device that reports no options gives an empty list, which counts as success and leaves the
// cleared options at 0.
bool RunOptionQuery(PrinterContext* context, const BidiChannel& channel) {
    BidiList options;
    if (FetchFailed(FetchList(channel, kBidiCodeOptions, &options))) return false;
    // Carried from entry to entry through the pointer, so it must start at 0 before the loop and
    // not be reset inside it.
    uint32_t state = 0;
    for (size_t i = 0; i < options.count; ++i) {
        const uint16_t id = FindDeviceCode(options.entries[i], GetOptionCodeTable(0));
        if (id) SetItemValue(context, id, 1);
        // Called for unmapped codes too, with id 0, so it has to stay outside the test above.
        SetOneStepOptionNum(id, options.entries[i], &state, context);
    }
    return true;
}

bool RunMemoryQuery(PrinterContext* context, const BidiChannel& channel) {
    uint32_t kilobytes = 0;
    const FetchResult result = FetchNumber(channel, kBidiCodeMemory, &kilobytes);
    // The shift divides by 1024: a reply of 524288 is stored as 512, and anything under 1024
    // becomes 0. With no reply the setting keeps its value and the query goes on.
    if (result == FetchResult::Ok) SetItemValue(context, kSettingPrinterMemory, kilobytes >> 10);
    return !FetchFailed(result);
}

bool RunSystemVersionQuery(PrinterContext* context, const BidiChannel& channel) {
    MemoryBlock<WCHAR[]> text;
    // The field's capacity is passed as the smallest buffer size, so the library gets at least
    // that much room even when it reports a shorter text.
    const FetchResult result =
        FetchText(channel, kBidiCodeSystemVersion, GetItemCapacity(context, kSettingSystemVersion), &text);
    if (result == FetchResult::Ok) StoreItemText(context, kSettingSystemVersion, text.get());
    return !FetchFailed(result);
}

// Category 15: the memory type, the emulation version and the other information (only the
// emulation version when reduced). Ends quietly at the first item that cannot be read.
void RunCategoryQuery(PrinterContext* context, const BidiChannel& channel, bool emulationOnly) {
    // A local copy, because openCategory receives its address and the caller's channel must keep
    // its own query handle.
    HANDLE query = channel.query;
    // The last error has to be read straight after the failed call, before another system call can
    // change it.
    if (!channel.api->openCategory(channel.device, &query, kBidiCategoryDevice, 1) &&
        GetLastError() != kBidiStartedAnyway) {
        return;
    }
    const BidiChannel category{channel.api, channel.device, query};
    if (!emulationOnly) {
        uint32_t memoryType = 0;
        DWORD reported = 0;
        if (FetchCategoryNumber(category, kBidiSubMemoryType, &memoryType, &reported) != FetchResult::Ok) return;
        // The setting becomes 0 only for a reported type of 2. A reported type 1 gives 1, and so
        // does a reported size of 0, after which the remaining items are not asked for.
        SetItemValue(context, kSettingMemoryType, reported != 0 && memoryType == kMemoryTypeSecond ? 0 : 1);
        if (reported == 0) return;
    }
    MemoryBlock<WCHAR[]> text;
    DWORD reported = 0;
    bool stored = false;
    if (FetchCategoryText(category, kBidiSubEmulationVersion, GetItemCapacity(context, kSettingEmulationVersion),
                          &text, &reported, &stored) != FetchResult::Ok) {
        return;
    }
    // Stored before the size is tested below, since the fetch may succeed even when the size query
    // reported 0.
    if (stored) StoreItemText(context, kSettingEmulationVersion, text.get());
    if (emulationOnly || reported == 0) return;
    if (FetchCategoryText(category, kBidiSubOther, GetItemCapacity(context, kSettingOther), &text, &reported,
                          &stored) == FetchResult::Ok &&
        stored) {
        StoreItemText(context, kSettingOther, text.get());
    }
}

// Codes and values read in step: each code's setting gets the value at the same position.
int RunCodedValuesQuery(PrinterContext* context, const BidiChannel& channel, DWORD codesCode, DWORD valuesCode,
                        const DeviceCodeMap* map) {
    BidiList codes;
    BidiList values;
    // Both lists are read before the first setting is written, so a failure in either leaves the
    // settings untouched.
    if (FetchFailed(FetchList(channel, codesCode, &codes)) || FetchFailed(FetchList(channel, valuesCode, &values))) {
        return 0;
    }
    for (size_t i = 0; i < codes.count; ++i) {
        if (const uint16_t id = FindDeviceCode(codes.entries[i], map)) {
            // The position in the code list drives the pairing, so unmapped codes must still use
            // up their index. With three codes and two values the third setting gets 0; surplus
            // values are ignored.
            SetItemValue(context, id, static_cast<int32_t>(values.Entry(i)));
        }
    }
    return 1;
}

}  // namespace

int RunFullConfigQuery(PrinterContext* context, const BidiChannel& channel) {
    uint8_t* block = GetContextDeviceBlock(context);
    const size_t size = GetDeviceBlockSize();
    // The backup must be complete before ClearQueriedSettings runs, as it is the only source for
    // restoring the block.
    MemoryBlock<BYTE[]> backup = AllocArrayBlock<BYTE>(size);
    if (!block || !backup) return 0;
    std::memcpy(backup.get(), block, size);
    // Kept apart from the block copy and put back through its own setter on failure.
    const BYTE functionFlags = GetBidiFuncFlags(context);
    ClearQueriedSettings(context);
    // Evaluation stops at the first part that fails, so later requests are not sent once the
    // result is going to be rolled back.
    const bool answered = RunTrayQuery(context, channel) && RunOptionQuery(context, channel) &&
                          RunMemoryQuery(context, channel) && RunSystemVersionQuery(context, channel);
    if (!answered) {
        std::memcpy(block, backup.get(), size);
        SetBidiFuncFlags(context, functionFlags);
        return 0;
    }
    // Sent only once the four required parts have succeeded, and ahead of the save.
    NotifyFeatureModules(context, kNotifyFullQueryDone, nullptr);
    // Its outcome is not checked: the category items are optional and a failure there does not
    // undo the configuration.
    RunCategoryQuery(context, channel, false);
    SaveAllSettings(context->printer, context, kSectionPrinterItems, kSavePrinterLevelOnly);
    return 1;
}

// Works without a backup. Once the system version part has passed, the result is 1 whatever the
// category query yields.
int RunInformationQuery(PrinterContext* context, const BidiChannel& channel) {
    if (!RunSystemVersionQuery(context, channel)) return 0;
    RunCategoryQuery(context, channel, true);
    return 1;
}

int RunPageCounterQuery(PrinterContext* context, const BidiChannel& channel) {
    return RunCodedValuesQuery(context, channel, kBidiCodeCounterCodes, kBidiCodeCounterValues,
                               GetPrinterCounterCodeTable());
}

int RunGammaQuery(PrinterContext* context, const BidiChannel& channel) {
    return RunCodedValuesQuery(context, channel, kBidiCodeGammaCodes, kBidiCodeGammaValues, GetPrinterGammaCodeTable());
}

}  // namespace tavl
