// The finisher capability codes and the listed device option codes.
#include "common/model_tables/finisher_codes.h"

#include "common/settings/setting_access.h"

namespace tavl {
namespace {

constexpr int16_t kEndSetting = -1;

constexpr FinisherCodeRow kFinisherCodes[] = {
    {10049, -1, 5},  // tdmOutputOptionTypeFin1000
    {10050, -1, 7},  // tdmOutputOptionTypeFin3000
    {10058, 31, 32},  // tdmOutputOptionTypeFin2000
    {10059, 33, 34},  // tdmOutputOptionTypeFinBF
    {10060, -1, 36},  // tdmOutputOptionType14
    {10061, 37, 38},  // tdmOutputOptionType15
    {10074, 31, 32},  // tdmOutputOptionTypeFin2000NA
    {10075, 31, 32},  // tdmOutputOptionTypeFin2000EU
    {10076, 31, 32},  // tdmOutputOptionTypeFin2000NE
    {10077, 31, 32},  // tdmOutputOptionTypeFin2000NoPunch
    {10078, 6, 7},  // tdmOutputOption2TypeFin3000NA2
    {10079, 6, 7},  // tdmOutputOption2TypeFin3000EU2
    {10080, 6, 7},  // tdmOutputOption2TypeFin3000NA3
    {10081, 6, 7},  // tdmOutputOption2TypeFin3000NoPunch
    {kEndSetting, 0, 0},
};

constexpr uint32_t kListedOptionCodes[] = {132, 133, 134, 137, 138, 12};

}  // namespace

const FinisherCodeRow* GetFinisherCodeTable() { return kFinisherCodes; }

const FinisherCodeRow* FindInstalledFinisherRow(PrinterContext* context) {
    const FinisherCodeRow* row = kFinisherCodes;
    for (; row->optionSetting != kEndSetting; ++row) {
        if (GetItemValue(context, static_cast<uint16_t>(row->optionSetting)) != 0) return row;
    }
    return row;
}

bool IsFinisherCode(uint32_t code, uint32_t selector) {
    const bool askCodeB = (selector & 0xFF) == kFinisherCodeBSelector;
    const auto wanted = static_cast<int16_t>(code);
    for (const FinisherCodeRow* row = kFinisherCodes; row->optionSetting != kEndSetting; ++row) {
        if ((askCodeB ? row->codeB : row->codeA) == wanted) return true;
    }
    return false;
}

bool IsListedOptionCode(uint32_t deviceCode) {
    for (uint32_t listed : kListedOptionCodes) {
        if (listed == deviceCode) return true;
    }
    return false;
}

}  // namespace tavl
