// DrvEscape: the standard escapes the renderer answers and its private ones (job values, setting
// queries, the settings INI path, the localized strings, version and plug-in name). Every escape
// reads no more than its input size and writes no more than its output size: an input or output
// too small for what the escape needs answers 0 and changes nothing.
#include <algorithm>
#include <cstring>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/escapes/escape_codes.h"
#include "gr2k/job_header/localized_strings.h"
#include "gr2k/stream/output_stream.h"
#include "gr2k/text/multibyte_text.h"

namespace tavl::gr {
namespace {

constexpr ULONG kFailed = 0xFFFFFFFFu;
constexpr char kTechnology[] = "TAVL";
constexpr char kGraphicsCoreVersion[] = "DRAWKIT.LIB MASTER 1.21fb";
constexpr size_t kLocalizedRows = 3;
// The longest plug-in name converted: a file name without directory.
constexpr size_t kPluginNameUnits = 260;

template <typename T>
T ReadInput(const void* input) {
    T value;
    std::memcpy(&value, input, sizeof value);
    return value;
}

// Copies bytes into the output when it holds them all; answers 1, or 0 when it does not.
ULONG Answer(void* output, ULONG outputSize, const void* bytes, size_t size) {
    if (!output || outputSize < size) return 0;
    std::memcpy(output, bytes, size);
    return 1;
}

ULONG QueryEscSupport(const DeviceRecord& record, const void* input, ULONG inputSize) {
    if (!input || inputSize < sizeof(uint16_t)) return 0;
    const ULONG tested = ReadInput<uint16_t>(input);
    if (tested == escape::kSetCopyCount) return kMostCopies;
    return IsSupportedEscape(record, tested) ? 1 : 0;
}

ULONG SetCopyCount(DeviceRecord& record, const void* input, ULONG inputSize, void* output, ULONG outputSize) {
    if (!input || inputSize < sizeof(uint32_t)) return kFailed;
    if (output && outputSize < sizeof(int32_t)) return 0;
    const uint32_t asked = ReadInput<uint32_t>(input);
    const int32_t copies = asked >= kMostCopies ? kMostCopies : asked == 0 ? 1 : static_cast<int32_t>(asked);
    record.copies = static_cast<int16_t>(copies);
    SetItemValue(record.context, kSettingCopies, copies);
    if (output) std::memcpy(output, &copies, sizeof copies);
    return 1;
}

ULONG PassThrough(DeviceRecord& record, const void* input, ULONG inputSize) {
    if (!input || inputSize < sizeof(uint16_t)) return 0;
    const uint16_t count = ReadInput<uint16_t>(input);
    if (inputSize - sizeof(uint16_t) < count) return 0;
    if (!FlushOutputStream(&record.stream)) return kFailed;
    if (!WriteToPlugin(&record.stream, static_cast<const BYTE*>(input) + sizeof(uint16_t), count)) return kFailed;
    return count;
}

ULONG DeviceUnits(const DeviceRecord& record, void* output, ULONG outputSize) {
    const bool pageOpen = (record.jobFlags & kJobPageOpen) != 0;
    const float units[4] = {static_cast<float>(record.surfaceWidth), static_cast<float>(record.surfaceHeight),
                            pageOpen ? static_cast<float>(record.page.offsetXDots) : 0.0f,
                            pageOpen ? static_cast<float>(record.page.offsetYDots) : 0.0f};
    return Answer(output, outputSize, units, sizeof units);
}

ULONG SettingQuery(DeviceRecord& record, uint16_t settingId, void* output, ULONG outputSize) {
    if (output && outputSize < sizeof(uint16_t)) return 0;
    const auto value = static_cast<uint16_t>(GetItemValue(record.context, settingId));
    if (output) std::memcpy(output, &value, sizeof value);
    return 1;
}

// The path goes into the context's settings-INI path buffer, within the input and the buffer.
ULONG SettingsIniPath(DeviceRecord& record, const void* input, ULONG inputSize) {
    if (!input || !HasWorkArea(record.context)) return 0;
    WCHAR* path = record.context->workArea->settingsIniPath;
    constexpr size_t kCapacity = sizeof ContextWorkArea::settingsIniPath / sizeof(WCHAR);
    const size_t units = std::min<size_t>(inputSize / sizeof(WCHAR), kCapacity - 1);
    size_t length = 0;
    while (length < units && ReadInput<WCHAR>(static_cast<const BYTE*>(input) + length * sizeof(WCHAR)) != 0) ++length;
    std::memcpy(path, input, length * sizeof(WCHAR));
    path[length] = 0;
    return 1;
}

// The received rows are taken by position; a payload that does not hold every row of the
// renderer's table changes nothing.
ULONG LocalizedStrings(const void* input, ULONG inputSize) {
    if (!input) return 1;
    if (inputSize < kLocalizedRows * sizeof(LocalizedStringRow)) return 0;
    LocalizedStringRow received[kLocalizedRows + 1]{};
    std::memcpy(received, input, kLocalizedRows * sizeof(LocalizedStringRow));
    CopyLocalizedStrings(LocalizedStringTable(), received);
    return 1;
}

// The name as the renderer sends names to the printer: through its own encoder (at most two bytes a
// unit), then a NUL.
ULONG OutputPluginName(const DeviceRecord& record, void* output, ULONG outputSize) {
    const size_t units = std::min(WideLength(record.pluginFileName), kPluginNameUnits);
    char name[2 * kPluginNameUnits + 1] = {};
    const int length = UnicodeToMultiByte(name, record.pluginFileName, static_cast<DWORD>(2 * units), kShiftJisMode);
    return Answer(output, outputSize, name, static_cast<size_t>(std::max(length, 0)) + 1);
}

}  // namespace

bool IsSupportedEscape(const DeviceRecord& record, ULONG code) {
    switch (code) {
    case escape::kQueryEscSupport:
    case escape::kSetCopyCount:
    case escape::kGetTechnology:
    case escape::kGetDeviceUnits:
    case escape::kGraphicsCoreVersion:
    case escape::kOutputPluginName:
        return true;
    case escape::kPassThrough:
        return (record.passThrough & 1) != 0;
    default:
        return code >= 111 && code <= 126;
    }
}

ULONG DrvEscape(SURFOBJ* surface, ULONG code, ULONG inputSize, LPVOID input, ULONG outputSize, LPVOID output) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record || !IsSupportedEscape(*record, code)) return 0;
    if (const JobValueEscape* row = FindJobValueEscape(code)) return WriteJobValue(*record, *row, input, inputSize);
    switch (code) {
    case escape::kQueryEscSupport: return QueryEscSupport(*record, input, inputSize);
    case escape::kSetCopyCount: return SetCopyCount(*record, input, inputSize, output, outputSize);
    case escape::kPassThrough: return PassThrough(*record, input, inputSize);
    case escape::kGetTechnology: return Answer(output, outputSize, kTechnology, sizeof kTechnology);
    case escape::kGetDeviceUnits: return DeviceUnits(*record, output, outputSize);
    case escape::kPaperSource: return SettingQuery(*record, kSettingDefaultSource, output, outputSize);
    case escape::kPrintMethod: return SettingQuery(*record, kSettingPrnMethod, output, outputSize);
    case escape::kApiUseFlag: return SettingQuery(*record, kSettingApiUseFlag, output, outputSize);
    case escape::kSettingsIniPath: return SettingsIniPath(*record, input, inputSize);
    case escape::kLocalizedStrings: return LocalizedStrings(input, inputSize);
    case escape::kGraphicsCoreVersion: return Answer(output, outputSize, kGraphicsCoreVersion, sizeof kGraphicsCoreVersion);
    case escape::kOutputPluginName: return OutputPluginName(*record, output, outputSize);
    default: return 0;
    }
}

}  // namespace tavl::gr
