// The small static tables of the model and their getters.
#include "common/model_tables/small_tables.h"

namespace tavl {
namespace {

// Rows after these would repeat earlier control ids, and the first row of an id wins.
constexpr OwnerDrawItemSize kOwnerDrawItemSizes[] = {
    {2023, 16, 14},
    {2003, 16, 14},
    {2028, 16, 14},
    {2006, 16, 14},
    {2041, 16, 14},
    {2059, 16, 14},
    {2050, 16, 14},
    {2082, 16, 14},
    {2088, 16, 14},
    {2130, 16, 14},
    {2132, 16, 14},
    {2131, 16, 14},
    {25524, 16, 14},
    {2142, 16, 14},
    {25512, 16, 14},
    {25517, 16, 14},
    {2171, 16, 14},
    {2302, 16, 14},
    {2347, 16, 14},
    {2203, 16, 14},
    {2208, 16, 14},
    {2210, 16, 14},
    {2212, 16, 14},
    {2220, 16, 14},
    {2222, 16, 14},
    {2227, 16, 14},
    {2229, 16, 14},
    {2233, 16, 14},
    {25111, 16, 14},
    {2402, 16, 14},
    {2411, 16, 14},
    {2413, 16, 14},
    {2415, 16, 14},
    {2417, 16, 14},
    {2432, 16, 14},
    {2463, 16, 14},
    {2469, 16, 14},
    {2471, 16, 14},
    {2474, 16, 14},
    {2476, 16, 14},
    {2479, 16, 14},
    {2481, 16, 14},
    {2502, 16, 14},
    {3000, 16, 14},
    {1121, 16, 14},
    {1137, 16, 14},
    {2123, 16, 16},
    {2314, 16, 16},
    {2084, 77, 78},
    {2097, 77, 78},
    {2086, 91, 51},
    {2098, 91, 51},
    {0, 0, 0},
};

// Switching the one-step tray option off also clears its tray count.
constexpr SettingValuePair kOneStepOffList[] = {{10110, 0}, {0, 0}};

constexpr OptionComboRow kOptionComboRows[] = {
    {143, 0, 10023, 1, 10110, 1, nullptr, nullptr, nullptr, kOneStepOffList, 1, 1},
    {146, 0, 10014, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 1},
    {0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

// This model has no hot spots: both tables hold only their end row.
constexpr PictureHotspot kNoHotspots[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

constexpr DeviceCodeRow kOptionCodes[] = {
    {10014, 0, 1},
    {10021, 0, 16},
    {10023, 0, 105},
    {0, 0, 0},
};

}  // namespace

const OwnerDrawItemSize* GetOwnerDrawItemSizeTable() { return kOwnerDrawItemSizes; }

const OptionComboRow* GetOptionComboTable(uint8_t) { return kOptionComboRows; }

const PictureHotspot* GetSourceHotspotTable(uint8_t) { return kNoHotspots; }

const PictureHotspot* GetAuxHotspotTable(uint8_t) { return kNoHotspots; }

const DeviceCodeRow* GetOptionCodeTable(uint8_t) { return kOptionCodes; }

const char* GetDefaultOtherInfo(uint8_t driverType) {
    return driverType == 0 ? "8303890207d014" : "8302890207d014";
}

}  // namespace tavl
