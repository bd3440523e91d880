// The device-code maps of trays, papers and media.
#include "common/model_tables/device_code_maps.h"

namespace tavl {
namespace {

constexpr DeviceCodeRow kTrayFieldCodes[] = {
    {10111, 0, 3},
    {10112, 0, 4},
    {10112, 0, 12},
    {10113, 0, 5},
    {10114, 0, 6},
    {10136, 0, 7},
    {10136, 0, 11},
    {10138, 0, 1},
    {10139, 0, 2},
    {10140, 0, 101},
    {0, 0, 0},
};

constexpr DeviceCodeRow kTrayOrientCodes[] = {
    {10143, 0, 3},
    {10144, 0, 4},
    {10144, 0, 12},
    {10145, 0, 5},
    {10146, 0, 6},
    {10168, 0, 7},
    {10168, 0, 11},
    {10170, 0, 1},
    {10171, 0, 2},
    {10172, 0, 101},
    {0, 0, 0},
};

constexpr DeviceCodeRow kTrayPaperCodes[] = {
    {10175, 0, 3},
    {10176, 0, 4},
    {10176, 0, 12},
    {10177, 0, 5},
    {10178, 0, 6},
    {10200, 0, 7},
    {10200, 0, 11},
    {10202, 0, 1},
    {10203, 0, 2},
    {10204, 0, 101},
    {0, 0, 0},
};

constexpr DeviceCodeRow kTrayMediaCodes[] = {
    {10207, 0, 3},
    {10208, 0, 4},
    {10208, 0, 12},
    {10209, 0, 5},
    {10210, 0, 6},
    {10232, 0, 7},
    {10232, 0, 11},
    {10234, 0, 1},
    {10235, 0, 2},
    {10236, 0, 101},
    {0, 0, 0},
};

constexpr DeviceCodeRow kTrayLockCodes[] = {
    {10239, 0, 3},
    {10240, 0, 4},
    {10240, 0, 12},
    {10241, 0, 5},
    {10242, 0, 6},
    {10264, 0, 7},
    {10264, 0, 11},
    {10266, 0, 1},
    {10267, 0, 2},
    {10268, 0, 101},
    {0, 0, 0},
};

// dmDefaultSource values; device code 11 (the large-capacity tray) stands for three sources.
constexpr DeviceCodeRow kTraySourceCodes[] = {
    {1, 0, 3},
    {3, 0, 4},
    {5, 0, 12},
    {2, 0, 5},
    {256, 0, 6},
    {11, 0, 7},
    {11, 0, 11},
    {260, 0, 11},
    {261, 0, 11},
    {4, 0, 1},
    {4, 0, 2},
    {286, 0, 101},
    {0, 0, 0},
};

// The maps this model leaves empty hold only their end row.
constexpr DeviceCodeRow kEmptyMap[] = {
    {0, 0, 0},
};

}  // namespace

const DeviceCodeRow* GetTrayFieldCodeTable() { return kTrayFieldCodes; }
const DeviceCodeRow* GetTrayOrientCodeTable() { return kTrayOrientCodes; }
const DeviceCodeRow* GetTrayPaperCodeTable() { return kTrayPaperCodes; }
const DeviceCodeRow* GetTrayMediaCodeTable() { return kTrayMediaCodes; }
const DeviceCodeRow* GetTrayLockCodeTable() { return kTrayLockCodes; }
const DeviceCodeRow* GetTraySourceCodeTable() { return kTraySourceCodes; }
const DeviceCodeRow* GetPaperSizeCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetAltPaperSizeCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetMediaCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetModelTrayFieldCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetModelTrayOrientCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetModelTrayPaperCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetModelTrayMediaCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetModelTrayLockCodeTable() { return kEmptyMap; }
const DeviceCodeRow* GetModelTraySourceCodeTable() { return kEmptyMap; }

const DeviceCodeRow* FindDeviceCodeRow(const DeviceCodeRow* map, uint32_t deviceCode) {
    if (!map) return nullptr;
    for (const DeviceCodeRow* row = map; row->value != 0; ++row) {
        if (row->deviceCode == deviceCode) return row;
    }
    return nullptr;
}

}  // namespace tavl
