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

// The device's paper codes (its tray papers, query code 20) as the paper codes of the tray-paper
// items: the papers the device feeds short edge first.
constexpr DeviceCodeRow kPaperSizeCodes[] = {
    {8, 0, 1},   // A3
    {9, 0, 2},   // A4
    {11, 0, 3},  // A5
    {12, 0, 4},  // B4
    {13, 0, 5},  // B5
    {1, 0, 6},   // Letter
    {5, 0, 7},   // Legal
    {0, 0, 0},
};

// The same papers fed long edge first (a tray whose paper comes from this map is turned).
constexpr DeviceCodeRow kAltPaperSizeCodes[] = {
    {9, 0, 0x102},   // A4
    {11, 0, 0x103},  // A5
    {13, 0, 0x105},  // B5
    {1, 0, 0x106},   // Letter
    {0, 0, 0},
};

// The device's media codes (its tray media, query code 21) as media-type values.
constexpr DeviceCodeRow kMediaCodes[] = {
    {1, 0, 1},    // plain
    {257, 0, 2},  // thick
    {259, 0, 3},  // coated
    {2, 0, 4},    // transparency
    {276, 0, 5},  // envelope
    {3, 0, 6},    // glossy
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
const DeviceCodeRow* GetPaperSizeCodeTable() { return kPaperSizeCodes; }
const DeviceCodeRow* GetAltPaperSizeCodeTable() { return kAltPaperSizeCodes; }
const DeviceCodeRow* GetMediaCodeTable() { return kMediaCodes; }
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
