// Which page control shows a setting, for the settings that pages point the user to.
#pragma once

#include <cstdint>

#include "common/model_tables/listed_papers.h"

namespace tavl {

// The row of the model's item-page-control table for the setting, or null.
const ItemPageControlRow* FindItemPageControl(uint16_t setting);

}  // namespace tavl
