// The resolutions of the model by id (the option values of the resolution settings) and their lookups.
#pragma once

#include <cstdint>

namespace tavl {

struct ResolutionRow {
    uint16_t id;  // 0 ends the table
    uint16_t xDpi;
    uint16_t yDpi;
};

// The static table, ended by a row with id 0.
const ResolutionRow* GetResolutionTable();

// The row with that id; null for id 0 or none.
const ResolutionRow* FindResolutionById(uint16_t id);
// Id of the first row with both resolutions; 0 when x or y is 0 or none matches.
uint16_t FindResolutionByDpi(uint16_t xDpi, uint16_t yDpi);
// Id of the first row with that x resolution; 0 when x is 0 or none matches.
uint16_t FindResolutionByXDpi(uint16_t xDpi);
// Id of the first row after the row of `id` whose x resolution is xDpi; 0 when none (or no row has `id`).
uint16_t FindResolutionAfter(uint16_t xDpi, uint16_t id);

}  // namespace tavl
