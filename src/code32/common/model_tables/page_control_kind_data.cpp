// The kind-data blocks of the page controls and the table that names their controls.
#include "common/model_tables/page_control_kind_data.h"

namespace tavl {
namespace {

// The colour sample of the colour balance page: the six adjustment sliders, brightness to blue.
constexpr ColourSampleData kBalanceSample{kKindDataColourSample, 0, 0, {2244, 2247, 2250, 2253, 2255, 2257}};

constexpr ControlKindDataRow kKindDataRows[] = {
    {1015, 2241, &kBalanceSample},
};

}  // namespace

std::span<const ControlKindDataRow> GetControlKindDataRows() { return kKindDataRows; }

const void* FindControlKindData(uint16_t pageId, uint16_t controlId) {
    for (const ControlKindDataRow& row : kKindDataRows) {
        if (row.pageId == pageId && row.controlId == controlId) return row.block;
    }
    return nullptr;
}

}  // namespace tavl
