// Single-value device capabilities: orientation, custom-size extents, colour and duplex.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// Codes of the extent questions.
enum : uint32_t {
    kExtentMinimum = 4,  // DC_MINEXTENT
    kExtentMaximum = 5,  // DC_MAXEXTENT (any code other than 4)
};

// DC_ORIENTATION: the model record's landscape rotation.
LONG GetDevCapsOrientation(const PrinterContext* context);
// DC_MINEXTENT and DC_MAXEXTENT: the smallest (code 4) or largest custom paper in 0.1 mm, each
// dimension kept inside the custom-size limits rounded inwards; written into extent when given;
// returns MAKELONG(width, length).
LONG GetDevCapsMinExtent(const PrinterContext* context, POINTS* extent, uint32_t code);
LONG GetDevCapsMaxExtent(const PrinterContext* context, POINTS* extent, uint32_t code);
// DC_COLORDEVICE: bit 0 of the device mode's machine-type byte.
int IsColorDevice(const DriverDevMode* devmode);
// Whether the duplex unit is installed (tdmSourceOptionTypeDuplex).
int HasDuplexUnit(PrinterContext* context);

}  // namespace tavl
