// The resolution table of the model and its lookups (rows in table order, the first match wins).
#include "common/model_tables/resolution_table.h"

namespace tavl {
namespace {

// {id, x dpi, y dpi}
constexpr ResolutionRow kResolutionRows[] = {
    {6, 200, 200},
    {1, 300, 300},
    {2, 400, 400},
    {3, 600, 600},
    {4, 1200, 1200},
    {5, 2400, 2400},
    {17, 600, 600},
    {18, 600, 600},
    {19, 600, 600},
    {33, 150, 150},
    {34, 300, 300},
    {35, 300, 300},
    {36, 600, 600},
    {37, 1200, 1200},
    {0, 0, 0},
};

// The first row from `row` on (up to the end row) that satisfies `match`; null when none.
template <class Match>
const ResolutionRow* FindRowFrom(const ResolutionRow* row, Match match) {
    for (; row->id != 0; ++row) {
        if (match(*row)) return row;
    }
    return nullptr;
}

uint16_t IdOf(const ResolutionRow* row) { return row != nullptr ? row->id : 0; }

}  // namespace

const ResolutionRow* GetResolutionTable() { return kResolutionRows; }

const ResolutionRow* FindResolutionById(uint16_t id) {
    if (id == 0) return nullptr;
    return FindRowFrom(kResolutionRows, [id](const ResolutionRow& row) { return row.id == id; });
}

uint16_t FindResolutionByDpi(uint16_t xDpi, uint16_t yDpi) {
    if (xDpi == 0 || yDpi == 0) return 0;
    return IdOf(FindRowFrom(kResolutionRows,
                            [=](const ResolutionRow& row) { return row.xDpi == xDpi && row.yDpi == yDpi; }));
}

uint16_t FindResolutionByXDpi(uint16_t xDpi) {
    if (xDpi == 0) return 0;
    return IdOf(FindRowFrom(kResolutionRows, [xDpi](const ResolutionRow& row) { return row.xDpi == xDpi; }));
}

uint16_t FindResolutionAfter(uint16_t xDpi, uint16_t id) {
    const ResolutionRow* row = FindResolutionById(id);
    if (row == nullptr) return 0;
    return IdOf(FindRowFrom(row + 1, [xDpi](const ResolutionRow& row) { return row.xDpi == xDpi; }));
}

}  // namespace tavl
