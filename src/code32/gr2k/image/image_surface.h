// What the image writers share: the record formats of engine bitmap formats, the placement of a
// destination, temporary surfaces that free themselves, and a surface written as one record.
#pragma once

#include <cstdint>

#include "gr2k/image/image_record.h"
#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// The record format code of BMF_1BPP, BMF_4BPP, BMF_8BPP and BMF_24BPP; false for any other.
bool ImageFormatOf(ULONG engineFormat, uint8_t* formatCode);
// The engine format of a record format code.
ULONG EngineFormatOf(uint8_t formatCode);

// A destination: top-left and extents.
struct ImagePlacement {
    int32_t x, y, width, height;
};
// Top-left at the smaller coordinates, extents as given (signed) or as magnitudes.
ImagePlacement SignedPlacement(const RECTL& rect);
ImagePlacement AbsolutePlacement(const RECTL& rect);

// A temporary surface of the device, unlocked and deleted when it goes.
class TempSurface {
public:
    TempSurface(DeviceRecord* record, LONG width, LONG height, ULONG format);
    ~TempSurface();
    TempSurface(const TempSurface&) = delete;
    TempSurface& operator=(const TempSurface&) = delete;
    SURFOBJ* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

// Whether the surface's bits can go into a record as they are: it has bits and its scan lines are
// exactly a record's rows.
bool IsSendableAsItIs(const SURFOBJ* surface, uint8_t formatCode);

// The whole surface as one image record at the destination, with the translation's palette and
// host-managed flag: WriteImageRecord, or WriteImageRecordByRows when that fails.
BOOL WriteSurfaceRecord(DeviceRecord* record, const SURFOBJ* surface, const XLATEOBJ* translation, uint8_t format,
                        uint8_t scaling, const ImagePlacement& destination);

}  // namespace tavl::gr
