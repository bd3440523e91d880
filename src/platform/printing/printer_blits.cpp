// Block transfers on a printer context that take more than a plain copy or a solid fill: PatBlt and
// FillRect with any brush and pattern operation, BitBlt with an operation that mixes the source,
// MaskBlt, TransparentBlt and bitmaps in their own format. Each is recorded with the brush, source,
// mask and colour management it had, and played through the engine's call that GDI sends it by, so
// that the driver's blit hooks, its brush realization and its colour translations are reached as
// Windows' engine reaches them.
#include <algorithm>
#include <optional>

#include "gdi/gdi_objects.h"
#include "platform/base/kernel32.h"
#include "printing/engine_bitmap.h"
#include "printing/page_paint.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {
namespace {

constexpr uint32_t kMaskedCopy = 0xAACC;  // the source where the mask is 1, the target elsewhere

bool ReadsPattern(uint32_t rop3) { return (((rop3 >> 4) ^ rop3) & 0x0F) != 0; }

// The engine's objects of one blit's playback, freed when it ends.
struct BlitObjects {
    BRUSHOBJ* brush = nullptr;
    CLIPOBJ* clip = nullptr;
    XLATEOBJ* translation = nullptr;  // the engine's table of a paletted source
    XLATEOBJ trivial{};               // a full-colour source's, when colours are managed
    ~BlitObjects() {
        engine::DeleteBrush(brush);
        engine::DeleteClip(clip);
        engine::DeleteTranslation(translation);
    }
};

FLONG TranslationFlags(ColourManagement colours) {
    return colours == ColourManagement::Host ? XO_HOST_ICM : colours == ColourManagement::Device ? XO_DEVICE_ICM : 0;
}

// What a blit on the context starts from: the context's clip and colour management, and its brush
// (the one given, or the one selected) when the operation reads it. False for another HDC; brush
// false when the operation reads a brush the context has none of (nothing is drawn).
bool StartBlit(HDC dc, HBRUSH given, uint32_t rop4, BlitRecord& blit, bool& painted) {
    PrinterDc* printer = FindPrinterDc(dc);
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!printer || !context) return false;
    blit.rop4 = rop4;
    blit.clip = {printer->clipped, printer->clip};
    blit.colours = ColourManagementOf(*printer);
    painted = true;
    if (ReadsPattern(rop4 & 0xFF) || ReadsPattern((rop4 >> 8) & 0xFF)) {
        const GdiBrush* selected = table.FindAs<GdiBrush>(given ? reinterpret_cast<HGDIOBJ>(given) : context->brush);
        const std::optional<PageBrush> brush = selected ? RecordedBrush(*selected, *context) : std::nullopt;
        painted = brush.has_value();
        if (brush) {
            blit.hasBrush = true;
            blit.brush = *brush;
            blit.rop4 = BlitRop4(rop4, *brush);
        }
    }
    return true;
}

// A hollow brush where a source operation reads the brush: white, as the driver takes a blit
// without one, so that the engine too has a brush to read.
void WhiteBrush(BlitRecord& blit) {
    blit.hasBrush = true;
    blit.brush = PageBrush{};
}

BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The rectangle of (x, y) and signed extents, corners ordered; nullopt when it leaves 32 bits.
std::optional<RECTL> OrderedRect(int x, int y, int width, int height) {
    const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (right < INT32_MIN || right > INT32_MAX || bottom < INT32_MIN || bottom > INT32_MAX) return std::nullopt;
    return RECTL{std::min<LONG>(x, static_cast<LONG>(right)), std::min<LONG>(y, static_cast<LONG>(bottom)),
                 std::max<LONG>(x, static_cast<LONG>(right)), std::max<LONG>(y, static_cast<LONG>(bottom))};
}

bool ValidBlock(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           int64_t{width} * height <= kMaxBitmapPixels;
}

// A width x height block of a memory context's bitmap from (x, y) as 0x00RRGGBB pixels, outside
// its bitmap the colour given; nullopt (ERROR_INVALID_HANDLE) for a context without a bitmap.
std::optional<std::vector<uint32_t>> ReadSourceBlock(HDC source, int x, int y, int width, int height, uint32_t outside) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), outside);
    const BOOL read = WithSurface(source, [&](DeviceContext&, GdiBitmap& bitmap) -> BOOL {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int64_t sx = int64_t{x} + column, sy = int64_t{y} + row;
                if (sx >= 0 && sy >= 0 && sx < bitmap.width && sy < bitmap.height) {
                    pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                        bitmap.Row(static_cast<int>(sy))[sx] & 0xFFFFFF;
                }
            }
        }
        return TRUE;
    });
    if (!read) return std::nullopt;
    return pixels;
}

// A 1-bit mask of width x height from the pixels: 1 where keep says so.
template <typename Keep>
PackedBitmap MaskOf(const std::vector<uint32_t>& pixels, int width, int height, Keep keep) {
    std::vector<uint8_t> bits(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) bits[i] = keep(pixels[i]) ? 1 : 0;
    return PackIndices(bits.data(), width, height, 1, {0x000000, 0xFFFFFF});
}

}  // namespace

bool PlayBlit(const BlitRecord& blit, SURFOBJ* surface, POINTL origin) {
    BlitObjects objects;
    if (!MakeClip(blit.clip, origin, objects.clip)) return true;
    EngineBitmap source(blit.source);
    EngineBitmap mask(blit.mask);
    if ((!blit.source.Empty() && !source.object) || (!blit.mask.Empty() && !mask.object)) return false;
    XLATEOBJ* translation = nullptr;
    if (source.object && blit.source.bitsPerPixel <= 8) {
        objects.translation = engine::CreateTranslation(blit.source.palette.data(),
                                                        static_cast<ULONG>(blit.source.palette.size()),
                                                        surface->iBitmapFormat);
        if (!objects.translation) return false;
        translation = objects.translation;
    } else if (source.object && blit.colours != ColourManagement::None) {
        objects.trivial.flXlate = XO_TRIVIAL;
        translation = &objects.trivial;
    }
    if (translation) translation->flXlate |= TranslationFlags(blit.colours);
    if (blit.hasBrush) {
        objects.brush = MakeEngineBrush(blit.brush, surface, blit.colours);
        if (!objects.brush) return false;
    }
    RECTL target = MovedToSurface(blit.target, origin);
    RECTL sourceRect = blit.sourceRect;
    POINTL sourcePoint{blit.sourceRect.left, blit.sourceRect.top};
    POINTL maskPoint = blit.maskPoint;
    POINTL brushOrigin{-origin.x, -origin.y};
    switch (blit.operation) {
        case BlitOperation::CopyBits:
            return engine::DrawCopyBits(surface, source.object, objects.clip, translation, &target, &sourcePoint) != FALSE;
        case BlitOperation::StretchBlt:
            return engine::DrawStretchBlt(surface, source.object, objects.clip, translation, &target, &sourceRect,
                                          COLORONCOLOR) != FALSE;
        case BlitOperation::StretchBltRop:
            return engine::DrawStretchBltROP(surface, source.object, objects.clip, translation, &target, &sourceRect,
                                             COLORONCOLOR, objects.brush, blit.rop4) != FALSE;
        case BlitOperation::BitBlt: break;
    }
    return engine::DrawBitBlt(surface, source.object, mask.object, objects.clip, translation, &target,
                              source.object ? &sourcePoint : nullptr, mask.object ? &maskPoint : nullptr, objects.brush,
                              &brushOrigin, blit.rop4) != FALSE;
}

BOOL PrinterPatBlt(HDC dc, int x, int y, int width, int height, DWORD operation, HBRUSH brush) {
    const uint32_t rop3 = (operation >> 16) & 0xFF;
    if (!FindPrinterDc(dc)) return Refuse(ERROR_INVALID_HANDLE);
    if (RopReadsSource(rop3)) return Refuse(ERROR_INVALID_PARAMETER);
    const std::optional<RECTL> rect = OrderedRect(x, y, width, height);
    if (!rect) return Refuse(ERROR_INVALID_PARAMETER);
    if (rect->left == rect->right || rect->top == rect->bottom) return TRUE;
    BlitRecord blit;
    bool painted = false;
    if (!StartBlit(dc, brush, rop3 | rop3 << 8, blit, painted)) return Refuse(ERROR_INVALID_HANDLE);
    if (!painted) return PageIsOpen(dc);  // a hollow brush paints nothing
    blit.target = *rect;
    return RecordPageCall(dc, std::move(blit));
}

BOOL PrinterSourceBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                      DWORD operation) {
    const uint32_t rop3 = (operation >> 16) & 0xFF;
    if (!ValidBlock(width, height)) return width == 0 || height == 0 ? TRUE : FALSE;
    const std::optional<RECTL> rect = OrderedRect(x, y, width, height);
    if (!rect) return Refuse(ERROR_INVALID_PARAMETER);
    BlitRecord blit;
    bool painted = false;
    if (!StartBlit(target, nullptr, rop3 | rop3 << 8, blit, painted)) return Refuse(ERROR_INVALID_HANDLE);
    if (!painted) WhiteBrush(blit);
    // The source is a memory context: its pixels are taken now, white outside its bitmap.
    const std::optional<std::vector<uint32_t>> pixels = ReadSourceBlock(source, sourceX, sourceY, width, height, 0xFFFFFF);
    if (!pixels) return FALSE;
    blit.target = *rect;
    blit.source = PackPixels(pixels->data(), width, height);
    blit.sourceRect = {0, 0, width, height};
    const bool plainCopy = rop3 == 0xCC;
    if (plainCopy) blit.operation = BlitOperation::CopyBits;
    return RecordPageCall(target, std::move(blit));
}

BOOL PrinterMaskBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    HBITMAP maskBitmap, int maskX, int maskY, DWORD operation) {
    const uint32_t foreground = (operation >> 16) & 0xFF, background = (operation >> 24) & 0xFF;
    if (!maskBitmap) return PrinterBitBlt(target, x, y, width, height, source, sourceX, sourceY, operation & 0x00FFFFFF);
    if (!FindPrinterDc(target)) return Refuse(ERROR_INVALID_HANDLE);
    if (!ValidBlock(width, height)) return width == 0 || height == 0 ? TRUE : Refuse(ERROR_INVALID_PARAMETER);
    const std::optional<RECTL> rect = OrderedRect(x, y, width, height);
    if (!rect) return Refuse(ERROR_INVALID_PARAMETER);
    BlitRecord blit;
    bool painted = false;
    if (!StartBlit(target, nullptr, foreground | background << 8, blit, painted)) return Refuse(ERROR_INVALID_HANDLE);
    if (!painted) WhiteBrush(blit);
    // The mask's block: a pixel other than black is 1 (the foreground operation), as a monochrome
    // bitmap holds it; outside the mask bitmap 0.
    std::vector<uint32_t> maskPixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    {
        GdiTable& table = GdiTable::Instance();
        auto guard = table.Lock();
        GdiBitmap* mask = table.FindAs<GdiBitmap>(reinterpret_cast<HGDIOBJ>(maskBitmap));
        if (!mask) return Refuse(ERROR_INVALID_HANDLE);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int64_t mx = int64_t{maskX} + column, my = int64_t{maskY} + row;
                if (mx >= 0 && my >= 0 && mx < mask->width && my < mask->height) {
                    maskPixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                        mask->Row(static_cast<int>(my))[mx] & 0xFFFFFF;
                }
            }
        }
    }
    blit.target = *rect;
    blit.mask = MaskOf(maskPixels, width, height, [](uint32_t pixel) { return pixel != 0; });
    if (RopReadsSource(foreground) || RopReadsSource(background)) {
        const std::optional<std::vector<uint32_t>> pixels = ReadSourceBlock(source, sourceX, sourceY, width, height, 0xFFFFFF);
        if (!pixels) return FALSE;
        blit.source = PackPixels(pixels->data(), width, height);
        blit.sourceRect = {0, 0, width, height};
    }
    return RecordPageCall(target, std::move(blit));
}

BOOL PrinterTransparentBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight, UINT transparent) {
    if (!FindPrinterDc(target)) return Refuse(ERROR_INVALID_HANDLE);
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return Refuse(ERROR_INVALID_PARAMETER);
    if (!ValidBlock(width, height) || !ValidBlock(sourceWidth, sourceHeight)) {
        return width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0 ? TRUE : Refuse(ERROR_INVALID_PARAMETER);
    }
    const std::optional<RECTL> rect = OrderedRect(x, y, width, height);
    if (!rect) return Refuse(ERROR_INVALID_PARAMETER);
    const std::optional<std::vector<uint32_t>> block =
        ReadSourceBlock(source, sourceX, sourceY, sourceWidth, sourceHeight, PixelOf(transparent));
    if (!block) return FALSE;
    // The source stretched to the target by nearest pixel, then a masked copy that leaves the
    // target where the source has the transparent colour.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int64_t sy = int64_t{row} * sourceHeight / height;
        for (int column = 0; column < width; ++column) {
            const int64_t sx = int64_t{column} * sourceWidth / width;
            pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                (*block)[static_cast<size_t>(sy * sourceWidth + sx)];
        }
    }
    BlitRecord blit;
    bool painted = false;
    if (!StartBlit(target, nullptr, kMaskedCopy, blit, painted)) return Refuse(ERROR_INVALID_HANDLE);
    blit.target = *rect;
    const uint32_t clear = PixelOf(transparent);
    blit.mask = MaskOf(pixels, width, height, [clear](uint32_t pixel) { return pixel != clear; });
    blit.source = PackPixels(pixels.data(), width, height);
    blit.sourceRect = {0, 0, width, height};
    return RecordPageCall(target, std::move(blit));
}

BOOL RecordPageBitmap(HDC dc, PackedBitmap bitmap, RECTL sourceRect, RECTL target, BlitOperation operation,
                      uint32_t rop3) {
    BlitRecord blit;
    bool painted = false;
    if (!StartBlit(dc, nullptr, rop3 | rop3 << 8, blit, painted)) return Refuse(ERROR_INVALID_HANDLE);
    if (!painted) WhiteBrush(blit);
    blit.operation = operation;
    blit.target = target;
    blit.source = std::move(bitmap);
    blit.sourceRect = sourceRect;
    return RecordPageCall(dc, std::move(blit));
}

bool ManagesColours(HDC dc) {
    const PrinterDc* context = FindPrinterDc(dc);
    return context && context->icmOn;
}

}  // namespace tavl::platform::printing
