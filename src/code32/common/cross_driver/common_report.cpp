// The capability report of the cross-driver block.
#include "common/cross_driver/common_report.h"

#include <cstring>
#include <iterator>

#include "common/base/owned_handles.h"
#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/cross_driver/available_values.h"
#include "common/model_tables/finisher_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// The settings whose selectable values the device capabilities give.
constexpr uint16_t kCapabilitySettings[] = {119, 120, 121, kSettingOutPaperSize};

// The bytes every report holds, whatever the model.
struct FixedByte {
    // Offset into the report; the value replaces the whole byte there.
    uint8_t byte;
    uint8_t value;
};
// Byte 7 is the only one of these that rows of kReportBits also set. Its starting 0x02 is the bit
// of row {53, 2, 7, 1}, so that bit is set in every report, whether or not the model offers tray
// value 2.
constexpr FixedByte kFixedBytes[] = {{3, 3}, {7, 0x02}, {11, 1}, {12, 0x3F}, {17, 1}};
constexpr uint8_t kDuplexByte = 1;
constexpr uint8_t kDuplexUnitValue = 7;

// One offered value and the report bit it sets.
struct ReportBit {
    uint16_t settingId;
    uint32_t value;
    uint8_t byte;
    uint8_t bit;
};

// The setting and value together are the key, and the lookup stops at the first match, so a second
// row for the same pair would have no effect. Row {121, 66, 6, 0} sets 0x01 in byte 6. Keep each
// bit within 0..7, as it is a shift within one byte.
constexpr ReportBit kReportBits[] = {
    {119, 1, 2, 0},
    {119, 4, 2, 1},
    {119, 6, 2, 2},
    {120, 1, 4, 0},
    {120, 2, 4, 1},
    {120, 3, 4, 2},
    {121, 34, 5, 0},
    {121, 33, 5, 1},
    {121, 18, 5, 2},
    {121, 17, 5, 3},
    {121, 2, 5, 4},
    {121, 1, 5, 5},
    {121, 65, 5, 6},
    {121, 67, 5, 7},
    {121, 66, 6, 0},
    {121, 50, 6, 1},
    {121, 49, 6, 2},
    {53, 0, 7, 0},
    {53, 2, 7, 1},
    {53, 13, 7, 2},
    {53, 4, 7, 3},
    {53, 15, 7, 4},
    {53, 16, 7, 5},
    {53, 17, 7, 6},
    {53, 18, 7, 7},
    {53, 19, 8, 0},
    {53, 20, 8, 1},
    {53, 21, 8, 2},
    {53, 22, 8, 3},
    {53, 23, 8, 4},
    {53, 14, 8, 7},
    {46, 8, 13, 0},
    {46, 9, 13, 1},
    {46, 11, 13, 2},
    {46, 70, 13, 3},
    {46, 12, 13, 4},
    {46, 13, 13, 5},
    {46, 88, 13, 6},
    {46, 1, 13, 7},
    {46, 5, 14, 0},
    {46, 43, 14, 1},
    {46, 6, 14, 2},
    {46, 3, 14, 3},
    {46, 267, 14, 4},
    {46, 268, 14, 5},
    {46, 66, 14, 6},
    {46, 269, 15, 1},
};

// A tray the table does not name reports the installed finisher's trays.
constexpr uint8_t kFinisherTrayByte = 8;
// Bits 5 and 6 of byte 8 are the two that the rows for setting 53 leave free, so a finisher tray
// never shares a bit with a named tray.
constexpr uint8_t kSecondFinisherTrayBit = 5;
constexpr uint8_t kFirstFinisherTrayBit = 6;
constexpr uint32_t kFirstTraySelector = 64;

constexpr uint8_t kResolutionByte = 10;
constexpr int32_t kReportedResolutions[] = {400, 600, 1200};  // bits 0, 1, 2

const ReportBit* FindReportBit(uint16_t settingId, uint32_t value) {
    for (const ReportBit& row : kReportBits) {
        if (row.settingId == settingId && row.value == value) return &row;
    }
    return nullptr;
}

// Asks the device capabilities for a setting's selectable values and reports each; false when a
// buffer cannot be allocated.
bool AddCapabilityValues(PrinterContext* context, uint16_t settingId, CommonReport& report) {
    uint32_t count = 0;
    // The count is read only after the query has written it.
    const int probe = GetCapabilityValues(context, settingId, 0, nullptr, &count);
    // Having no values to offer is not a failure: the setting's bits stay as they are and the
    // report goes on. Only a failed allocation stops it.
    if (!CapabilityCountFound(probe, count)) return true;
    MemoryBlock<uint32_t[]> values = AllocArrayBlock<uint32_t>(count);
    if (!values) return false;
    uint32_t read = 0;
    if (GetCapabilityValues(context, settingId, count, values.get(), &read) != kCapabilityValuesCopied) return true;
    // The second query writes its own count, so the loop is bounded by both numbers and stays
    // inside the buffer sized from the first.
    for (uint32_t i = 0; i < read && i < count; ++i) report.AddOfferedValue(settingId, values[i]);
    return true;
}

bool AddOutputTrays(PrinterContext* context, CommonReport& report) {
    const int count = GetAvailableOutputTrays(context, nullptr);
    if (count <= 0) return true;
    MemoryBlock<uint16_t[]> trays = AllocArrayBlock<uint16_t>(static_cast<size_t>(count));
    if (!trays) return false;
    // A result of -1 here makes the loop run zero times, which leaves the tray bits unchanged.
    const int read = GetAvailableOutputTrays(context, trays.get());
    for (int i = 0; i < read && i < count; ++i) report.AddOfferedValue(kSettingOutputTray, trays[i]);
    return true;
}

bool AddResolutions(PrinterContext* context, CommonReport& report) {
    const int count = GetDevCapsResolutions(context, nullptr);
    if (count <= 0) return true;
    // Each resolution takes two entries, x then y, so three resolutions need six and pair i starts
    // at 2 * i.
    MemoryBlock<int32_t[]> pairs = AllocArrayBlock<int32_t>(static_cast<size_t>(count) * 2);
    if (!pairs) return false;
    const int read = GetDevCapsResolutions(context, pairs.get());
    for (int i = 0; i < read && i < count; ++i) report.AddResolution(pairs[2 * i], pairs[2 * i + 1]);
    return true;
}

}  // namespace

// The sizing call passes no buffer, so "too small" is the answer that means values exist.
// Requiring a count above zero keeps an empty array from being requested.
bool CapabilityCountFound(int answer, uint32_t count) { return answer == kCapabilityBufferTooSmall && count > 0; }

// The fixed bytes are assigned whole while the Add methods only OR bits in, so this has to happen
// before any value is added.
CommonReport::CommonReport(bool hasDuplexUnit) {
    for (const FixedByte& fixed : kFixedBytes) bytes_[fixed.byte] = fixed.value;
    bytes_[kDuplexByte] = hasDuplexUnit ? kDuplexUnitValue : 0;
}

// The table is tried first, and only tray values it lacks go on to the finisher test. Tray 14 has
// a row and sets 0x80 in byte 8; an unlisted value of another setting is dropped.
void CommonReport::AddOfferedValue(uint16_t settingId, uint32_t value) {
    if (const ReportBit* row = FindReportBit(settingId, value)) {
        bytes_[row->byte] |= static_cast<uint8_t>(1u << row->bit);
    } else if (settingId == kSettingOutputTray) {
        AddOutputTray(value);
    }
}

// At most one bit is set per value: the second selector is tried only when the first does not
// match.
void CommonReport::AddOutputTray(uint32_t value) {
    if (IsFinisherCode(value, kFinisherCodeBSelector)) {
        bytes_[kFinisherTrayByte] |= 1u << kSecondFinisherTrayBit;
    } else if (IsFinisherCode(value, kFirstTraySelector)) {
        bytes_[kFinisherTrayByte] |= 1u << kFirstFinisherTrayBit;
    }
}

// Only square resolutions count. 600 x 600 matches index 1 and sets 0x02, while 600 x 1200 sets
// nothing. The index in kReportedResolutions is the bit number, so reordering that array changes
// the report.
void CommonReport::AddResolution(int32_t x, int32_t y) {
    if (x != y) return;
    for (size_t bit = 0; bit < std::size(kReportedResolutions); ++bit) {
        if (x == kReportedResolutions[bit]) bytes_[kResolutionByte] |= static_cast<uint8_t>(1u << bit);
    }
}

// The report is gathered completely before either setting is written, so a failed allocation
// returns 0 with both settings untouched by this function.
int BuildCommonReport(PrinterContext* context) {
    CommonReport report(HasDuplexUnit(context) != 0);
    for (uint16_t settingId : kCapabilitySettings) {
        if (!AddCapabilityValues(context, settingId, report)) return 0;
    }
    if (!AddOutputTrays(context, report) || !AddResolutions(context, report)) return 0;
    SetItemValue(context, kSettingCommonCaps, reinterpret_cast<LONG_PTR>(report.Bytes().data()));
    const CommonReportBytes cleared{};
    // The value passed is an address cast to LONG_PTR, not a number, and it points at a local that
    // ends with this function.
    SetItemValue(context, kSettingCommonMember, reinterpret_cast<LONG_PTR>(cleared.data()));
    return 1;
}

}  // namespace tavl
