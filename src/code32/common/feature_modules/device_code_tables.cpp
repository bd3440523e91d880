// Settings and the device codes under which the device reports them.
#include "common/feature_modules/device_code_tables.h"

namespace tavl {
namespace {

constexpr DeviceCodeMap kPrinterGammaCodes[] = {
    {10281, 1},  // tdmPrnGammaC
    {10282, 2},  // tdmPrnGammaM
    {10283, 3},  // tdmPrnGammaY
    {10284, 4},  // tdmPrnGammaK
    {0, 0},
};

constexpr DeviceCodeMap kPrinterCounterCodes[] = {
    {10289, 1},  // tdmTotalCounter
    {0, 0},
};

}  // namespace

const DeviceCodeMap* GetPrinterGammaCodeTable() { return kPrinterGammaCodes; }

const DeviceCodeMap* GetPrinterCounterCodeTable() { return kPrinterCounterCodes; }

}  // namespace tavl
