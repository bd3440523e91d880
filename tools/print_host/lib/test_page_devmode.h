// The device mode the test page prints with: the printer's settings as an application gets them,
// with banded raster output in black and white on A5 paper, so that the page reaches the job as
// 1-bit band images of a modest size.
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace tavl::printhost {

// The device mode's bytes (public part and the driver's part); empty when no context opens.
std::vector<BYTE> TestPageDevMode(HANDLE printer);

}  // namespace tavl::printhost
