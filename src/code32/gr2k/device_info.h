// The device description a device record gives the engine: GDIINFO and DEVINFO.
#pragma once

#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// The dots of one style unit of a cosmetic line: the style step the device's GDIINFO gives the
// engine, so that the device's dashes and the engine's are of one length.
ULONG StyleStepDots(ULONG resolution);
// The halftone pattern size for the two resolutions; 2 less with the reduce flag.
ULONG HalftonePatternSize(ULONG xDpi, ULONG yDpi, int reduce);
// Builds the device's GDIINFO and copies min(size, sizeof(GDIINFO)) bytes of it to the caller;
// also sets the record's surface width and height.
void FillGdiInfo(DeviceRecord* record, ULONG size, GDIINFO* gdiInfo);
// Builds the device's DEVINFO (with a new default palette in the record) and copies
// min(size, sizeof(DEVINFO)) bytes of it to the caller. FALSE when the palette cannot be made.
BOOL FillDevInfo(DeviceRecord* record, ULONG size, DEVINFO* devInfo, ULONG halftonePatternSize);

}  // namespace tavl::gr
