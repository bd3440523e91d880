// The image writers of the drawing hooks and the band loop: they bring a source surface into one
// of the four record formats (through a temporary surface when it cannot be sent as it is) and
// write it as an image record at the destination.
#pragma once

#include "gr2k/image/image_record.h"
#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// DrvCopyBits and the band images: the source's pixels at the source point into the destination.
BOOL WriteCopyImage(DeviceRecord* record, XLATEOBJ* translation, SURFOBJ* source, POINTL* sourcePoint,
                    RECTL* destination);
// DrvStretchBlt, DrvStretchBltROP: the source rectangle stretched to the destination.
BOOL WriteStretchImage(DeviceRecord* record, XLATEOBJ* translation, SURFOBJ* source, COLORADJUSTMENT* adjustment,
                       POINTL* halftoneOrigin, RECTL* destination, RECTL* sourceRect);
// DrvBitBlt: the source (through the mask for ROP4 0xAACC) at the destination.
BOOL WriteBltImage(DeviceRecord* record, XLATEOBJ* translation, SURFOBJ* source, RECTL* destination,
                   POINTL* sourcePoint, SURFOBJ* mask, POINTL* maskPoint, ROP4 rop4);
// A destination-sized rectangle of a 24-bit source straight into one record; null when the source
// does not hold it or the reservation failed.
ImageRecordHeader* WriteDirect24Image(DeviceRecord* record, SURFOBJ* source, POINTL* sourcePoint,
                                      RECTL* destination);
// The source rectangle of a 24-, 32- or 8-bit source without a full-size temporary surface.
ImageRecordHeader* WriteStretchDirect(DeviceRecord* record, SURFOBJ* source, RECTL* destination, RECTL* sourceRect,
                                      XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                                      bool grey);

}  // namespace tavl::gr
