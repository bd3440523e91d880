// The renderer's drawing hooks driven with engine objects made from the bytes: bitmaps of every
// format with any row step and order, masks, solid, hatch and pattern brushes, clips of any shape,
// paths of lines and curves with any line attributes and transforms, and any ROP4, in vector mode
// and on raster bands, and the engine's own drawing of the paths a driver declines. Each call must
// stay within the objects it is given and do work bounded by them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/stream/output_stream.h"
#include "platform/engine/engine_host_control.h"
#include "platform/engine/winddi_path.h"

namespace {

using namespace tavl;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Word() { return uint32_t{Byte()} | uint32_t{Byte()} << 8 | uint32_t{Byte()} << 16 | uint32_t{Byte()} << 24; }
    LONG Coordinate() { return static_cast<int8_t>(Byte()) * 2; }
    float Float() {
        const uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    bool More() const { return at_ < size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// An engine bitmap of a format, size, row step and order from the bytes, filled from them.
class Bitmap {
public:
    explicit Bitmap(Bytes& in, ULONG format = 0) {
        const LONG bits[] = {0, 1, 4, 8, 16, 24, 32};
        if (format == 0) format = 1 + in.Byte() % 6;
        const LONG width = 1 + in.Byte() % 40, height = 1 + in.Byte() % 40;
        const LONG stride = (width * bits[format] + 7) / 8 + in.Byte() % 8;
        const bool topDown = in.Byte() & 1;
        handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, stride, format, topDown ? BMF_TOPDOWN : 0, nullptr));
        object_ = handle_ ? EngLockSurface(handle_) : nullptr;
        if (!object_) return;
        auto* bytes = static_cast<uint8_t*>(object_->pvBits);
        for (ULONG i = 0; i < object_->cjBits; ++i) bytes[i] = static_cast<uint8_t>(in.Byte() ^ (i * 37));
    }
    ~Bitmap() {
        if (object_) EngUnlockSurface(object_);
        if (handle_) EngDeleteSurface(handle_);
    }
    SURFOBJ* get() const { return object_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

RECTL Rect(Bytes& in) { return {in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate()}; }

// The engine objects of one call, freed when it ends.
struct CallObjects {
    std::unique_ptr<Bitmap> source, mask, pattern;
    BRUSHOBJ* brush = nullptr;
    CLIPOBJ* clip = nullptr;
    XLATEOBJ* translation = nullptr;
    XFORMOBJ* transform = nullptr;
    PATHOBJ* path = nullptr;
    ~CallObjects() {
        engine::DeleteBrush(brush);
        engine::DeleteClip(clip);
        engine::DeleteTranslation(translation);
        engine::DeleteTransform(transform);
        if (path) EngDeletePath(path);
    }
};

void MakeBrush(Bytes& in, SURFOBJ* target, CallObjects& objects) {
    switch (in.Byte() % 4) {
        case 0: return;
        case 1: objects.brush = engine::CreateSolidBrush(target, in.Word() & 0xFFFFFF); return;
        case 2: objects.brush = engine::CreateHatchBrush(target, in.Byte() % HS_DDI_MAX, in.Word(), in.Word()); break;
        default: {
            objects.pattern = std::make_unique<Bitmap>(in);
            ULONG palette[256];
            for (ULONG& colour : palette) colour = in.Word() & 0xFFFFFF;
            if (objects.pattern->get()) objects.brush = engine::CreatePatternBrush(target, objects.pattern->get(), palette, 256);
            break;
        }
    }
    // The engine realizes a patterned brush through the driver before a drawing call uses it.
    if (objects.brush && objects.brush->iSolidColor == 0xFFFFFFFF) {
        gr::DrvRealizeBrush(objects.brush, target, objects.pattern ? objects.pattern->get() : nullptr, nullptr,
                            nullptr, objects.pattern ? HS_DDI_MAX : in.Byte() % (HS_DDI_MAX + 1));
    }
}

void MakeClip(Bytes& in, CallObjects& objects) {
    const ULONG count = in.Byte() % 5;
    if (count == 4) return;
    RECTL rects[3];
    for (ULONG i = 0; i < count && i < 3; ++i) rects[i] = Rect(in);
    objects.clip = engine::CreateClip(rects, count < 3 ? count : 3);
}

void MakePath(Bytes& in, CallObjects& objects) {
    objects.path = EngCreatePath();
    const int figures = 1 + in.Byte() % 3;
    for (int f = 0; f < figures; ++f) {
        PATHOBJ_bMoveTo(objects.path, POINTFIX{in.Coordinate() * 16, in.Coordinate() * 16});
        const int runs = 1 + in.Byte() % 3;
        for (int r = 0; r < runs; ++r) {
            const bool curves = in.Byte() & 1;
            std::vector<POINTFIX> points(curves ? 3 * (1 + in.Byte() % 3) : 1 + in.Byte() % 120);
            for (POINTFIX& p : points) p = POINTFIX{static_cast<FIX>(in.Word() % 4096), static_cast<FIX>(in.Word() % 4096)};
            if (curves) {
                PATHOBJ_bPolyBezierTo(objects.path, points.data(), static_cast<ULONG>(points.size()));
            } else {
                PATHOBJ_bPolyLineTo(objects.path, points.data(), static_cast<ULONG>(points.size()));
            }
        }
        if (in.Byte() & 1) PATHOBJ_bCloseFigure(objects.path);
    }
}

void Draw(Bytes& in, SURFOBJ* target) {
    CallObjects objects;
    const uint8_t op = in.Byte() % 8;
    MakeBrush(in, target, objects);
    MakeClip(in, objects);
    RECTL rect = Rect(in), sourceRect = Rect(in);
    POINTL point{in.Coordinate(), in.Coordinate()}, maskPoint{in.Coordinate(), in.Coordinate()};
    const ROP4 rop4 = in.Word() & 0xFFFF;
    if (in.Byte() & 1) objects.source = std::make_unique<Bitmap>(in);
    if (objects.source && objects.source->get() && objects.source->get()->iBitmapFormat <= BMF_8BPP) {
        ULONG colours[256];
        for (ULONG& colour : colours) colour = in.Word() & 0xFFFFFF;
        objects.translation = engine::CreateTranslation(colours, 1u << (objects.source->get()->iBitmapFormat == BMF_1BPP ? 1 : objects.source->get()->iBitmapFormat == BMF_4BPP ? 4 : 8), target->iBitmapFormat);
    }
    if (in.Byte() & 1) objects.mask = std::make_unique<Bitmap>(in, BMF_1BPP);
    SURFOBJ* source = objects.source ? objects.source->get() : nullptr;
    SURFOBJ* mask = objects.mask ? objects.mask->get() : nullptr;
    switch (op) {
        case 0: gr::DrvBitBlt(target, source, mask, objects.clip, objects.translation, &rect, &point, &maskPoint, objects.brush, &point, rop4); break;
        case 1: gr::DrvCopyBits(target, source, objects.clip, objects.translation, &rect, &point); break;
        case 2: gr::DrvStretchBlt(target, source, nullptr, objects.clip, objects.translation, nullptr, &point, &rect, &sourceRect, nullptr, COLORONCOLOR); break;
        case 3: gr::DrvStretchBltROP(target, source, nullptr, objects.clip, objects.translation, nullptr, &point, &rect, &sourceRect, nullptr, COLORONCOLOR, objects.brush, rop4); break;
        case 7: {
            std::unique_ptr<Bitmap> pattern = std::make_unique<Bitmap>(in);
            BRUSHOBJ* brush = engine::CreateSolidBrush(target, 0);
            if (brush && pattern->get()) gr::DrvRealizeBrush(brush, target, pattern->get(), nullptr, objects.translation, in.Byte() % 8);
            engine::DeleteBrush(brush);
            break;
        }
        default: {
            MakePath(in, objects);
            FLOAT_LONG style[6];
            LINEATTRS line{};
            line.fl = in.Byte() & 0xF;
            line.iJoin = in.Byte() % 3;
            line.iEndCap = in.Byte() % 3;
            line.elWidth.e = in.Float();
            line.eMiterLimit = in.Float();
            line.cstyle = in.Byte() % 7;
            for (FLOAT_LONG& entry : style) entry.l = static_cast<LONG>(in.Word());
            line.pstyle = line.cstyle ? style : nullptr;
            if (in.Byte() & 1) objects.transform = engine::CreateTransform(XFORML{in.Float(), 0, 0, in.Float(), 0, 0});
            const MIX mix = 1 + in.Byte() % 16 + ((1 + in.Byte() % 16) << 8);
            if (op == 4) {
                gr::DrvStrokePath(target, objects.path, objects.clip, objects.transform, objects.brush, &point, &line, mix);
                // What the engine does when a driver declines: the stroke drawn by simpler calls.
                engine::DrawStrokePath(target, objects.path, objects.clip, objects.transform, objects.brush, &point, &line, mix);
            }
            if (op == 5) {
                gr::DrvFillPath(target, objects.path, objects.clip, objects.brush, &point, mix, in.Byte() & 3);
                engine::DrawFillPath(target, objects.path, objects.clip, objects.brush, &point, mix, in.Byte() & 3);
            }
            if (op == 6) gr::DrvStrokeAndFillPath(target, objects.path, objects.clip, objects.transform, objects.brush, &line, objects.brush, &point, mix, in.Byte() & 3);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    gr::DeviceMemoryPool* pool = gr::CreateDevicePool();
    auto* record = static_cast<gr::DeviceRecord*>(gr::AllocFromPool(pool, sizeof(gr::DeviceRecord)));
    std::memset(static_cast<void*>(record), 0, sizeof(gr::DeviceRecord));
    record->pool = pool;
    record->headMagic = record->tailMagic = gr::kDeviceRecordMagic;
    record->resolution = 600;
    record->machineColourType = in.Byte() & 1;
    record->colour = 1 + (in.Byte() & 1);
    record->rasterMode = in.Byte() & 1;
    record->colourProcess = 1;
    record->stream.owner = record;
    gr::ResetOutputStream(&record->stream);
    record->clipCache = gr::CreateClipCache(record);
    SURFOBJ device{};
    device.dhpdev = reinterpret_cast<DHPDEV>(record);
    device.iType = STYPE_DEVICE;
    device.iBitmapFormat = BMF_24BPP;
    device.sizlBitmap = SIZEL{512, 512};
    std::unique_ptr<Bitmap> band;
    SURFOBJ* target = &device;
    if (record->rasterMode) {
        band = std::make_unique<Bitmap>(in, (in.Byte() & 1) ? BMF_1BPP : BMF_24BPP);
        if (band->get()) {
            band->get()->dhpdev = reinterpret_cast<DHPDEV>(record);
            target = band->get();
        }
    }
    for (int call = 0; call < 8 && in.More(); ++call) {
        Draw(in, target);
        gr::FreeStreamBlocks(&record->stream);
        gr::ResetOutputStream(&record->stream);
    }
    band.reset();
    gr::FreeClipCache(record, record->clipCache);
    gr::DestroyDevicePool(pool);
    return 0;
}
