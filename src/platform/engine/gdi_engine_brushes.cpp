// Brushes: solid colours, the standard hatches and pattern bitmaps, their realization by the
// driver through BRUSHOBJ_pvGetRbrush and the engine's own pixels of them.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_spans.h"
#include "platform/base/kernel32.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::platform {
namespace {

// The largest realization a driver may ask for.
constexpr ULONG kMaxRealization = 1u << 20;
// The largest pattern bitmap a brush takes (pixels each way).
constexpr LONG kMaxPatternSide = 256;

using DitherColorHook = ULONG (*)(DHPDEV, ULONG, ULONG, ULONG*);

// Whether the target's device leaves the colour to the engine's halftoning (DrvDitherColor).
bool HalftonesColours(SURFOBJ* target, ULONG rgb) {
    auto dither = HookAs<DitherColorHook>(DeviceHook(target, INDEX_DrvDitherColor));
    ULONG cells[64] = {};
    return dither && dither(target->dhpdev, 0, rgb, cells) == DCR_HALFTONE;
}

using RealizeBrushHook = BOOL (*)(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG);

// Each bit of a standard hatch covers this many dots a side on the target's device: one dot at
// 150 dots an inch or less, and as many more as the device is finer (4 at 600), so that a hatch
// prints at one size whatever the resolution, as the printer's own hatch patterns do when the
// driver draws. A surface of no device (a memory bitmap) takes the hatch dot for dot.
LONG HatchScale(const SURFOBJ* target) {
    constexpr ULONG kHatchDotsPerInch = 150;
    constexpr LONG kMostScale = 8;
    return std::clamp(static_cast<LONG>(DeviceDotsPerInch(target) / kHatchDotsPerInch), LONG{1}, kMostScale);
}


EngineBrush* NewBrush(SURFOBJ* target) {
    auto* brush = new (std::nothrow) EngineBrush;
    if (!brush) return nullptr;
    brush->target = target;
    return brush;
}

BRUSHOBJ* Publish(EngineBrush* brush) {
    brush->translation.flXlate = brush->colours.empty() ? XO_TRIVIAL : XO_TABLE;
    brush->translation.cEntries = static_cast<ULONG>(brush->colours.size());
    brush->translation.pulXlate = brush->colours.data();
    RegisterObject(brush);
    return &brush->object;
}

}  // namespace

namespace {

// The index of (x, y) in the brush's tile for the brush origin.
size_t TileIndex(const EngineBrush& brush, LONG x, LONG y, POINTL origin) {
    LONG px = static_cast<LONG>((int64_t{x} - origin.x) % brush.width);
    LONG py = static_cast<LONG>((int64_t{y} - origin.y) % brush.height);
    if (px < 0) px += brush.width;
    if (py < 0) py += brush.height;
    return static_cast<size_t>(py) * static_cast<size_t>(brush.width) + static_cast<size_t>(px);
}

}  // namespace

ULONG BrushPixel(const EngineBrush& brush, LONG x, LONG y, POINTL origin) {
    if (brush.width <= 0 || brush.height <= 0) return brush.object.iSolidColor;
    return brush.pixels[TileIndex(brush, x, y, origin)];
}

bool BrushGap(const EngineBrush& brush, LONG x, LONG y, POINTL origin) {
    if (brush.gaps.empty() || brush.width <= 0 || brush.height <= 0) return false;
    return brush.gaps[TileIndex(brush, x, y, origin)] != 0;
}

}  // namespace tavl::platform

using namespace tavl::platform;

LPVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
    EngineBrush* brush = BrushOf(pbo);
    if (!brush || cj == 0 || cj > kMaxRealization) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    brush->realization.reset(new (std::nothrow) uint8_t[cj]());
    // The realization the driver fills; BRUSHOBJ_pvGetRbrush takes it back when the driver fails.
    brush->object.pvRbrush = brush->realization.get();
    return brush->realization.get();
}

LPVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
    if (!pbo) return nullptr;
    if (pbo->pvRbrush) return pbo->pvRbrush;
    EngineBrush* brush = BrushOf(pbo);
    if (!brush || pbo->iSolidColor != kPatternBrushColour || brush->realizeFailed) return nullptr;
    auto realize = HookAs<RealizeBrushHook>(DeviceHook(brush->target, INDEX_DrvRealizeBrush));
    if (!realize) return nullptr;
    SURFOBJ* pattern = brush->pattern ? EngLockSurface(brush->pattern) : nullptr;
    const BOOL made = realize(pbo, brush->target, pattern, nullptr, &brush->translation, brush->hatch);
    if (pattern) EngUnlockSurface(pattern);
    if (!made || !brush->realization) {
        brush->realizeFailed = true;
        brush->realization.reset();
        pbo->pvRbrush = nullptr;
        return nullptr;
    }
    pbo->pvRbrush = brush->realization.get();
    return pbo->pvRbrush;
}

ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo) { return pbo ? pbo->iSolidColor : kPatternBrushColour; }

namespace tavl::engine {

BRUSHOBJ* CreateSolidBrush(SURFOBJ* target, ULONG rgb) {
    if (!target) return nullptr;
    EngineBrush* brush = NewBrush(target);
    if (!brush) return nullptr;
    brush->object.iSolidColor = DeviceColour(target->iBitmapFormat, rgb);
    const ULONG grey = GreyOf(rgb);
    if (BitsPerPixel(target->iBitmapFormat) == 1 && grey != 0 && grey != 255 && HalftonesColours(target, rgb)) {
        // A grey the device leaves to the engine: an ordered dither of black and white dots.
        brush->object.iSolidColor = kPatternBrushColour;
        brush->width = brush->height = kDitherSide;
        brush->pixels.resize(kDitherSide * kDitherSide);
        for (LONG y = 0; y < kDitherSide; ++y) {
            for (LONG x = 0; x < kDitherSide; ++x) {
                brush->pixels[static_cast<size_t>(y * kDitherSide + x)] = DitherLevel(grey) > kDitherMatrix[y][x] ? 1 : 0;
            }
        }
        brush->pattern = nullptr;
        brush->colours = {0, 1};
    }
    return Publish(brush);
}

BRUSHOBJ* CreateHatchBrush(SURFOBJ* target, ULONG hatch, ULONG foreground, ULONG background) {
    if (!target || hatch >= HS_DDI_MAX) return nullptr;
    EngineBrush* brush = NewBrush(target);
    if (!brush) return nullptr;
    brush->object.iSolidColor = kPatternBrushColour;
    brush->hatch = hatch;
    brush->colours = {DeviceColour(target->iBitmapFormat, background), DeviceColour(target->iBitmapFormat, foreground)};
    const LONG scale = HatchScale(target);
    brush->width = brush->height = 8 * scale;
    brush->pixels.resize(static_cast<size_t>(brush->width * brush->height));
    brush->gaps.resize(brush->pixels.size());
    for (LONG y = 0; y < brush->height; ++y) {
        for (LONG x = 0; x < brush->width; ++x) {
            const ULONG bit = (kHatchRows[hatch][y / scale] >> (7 - x / scale)) & 1;
            brush->pixels[static_cast<size_t>(y * brush->width + x)] = brush->colours[bit];
            brush->gaps[static_cast<size_t>(y * brush->width + x)] = bit == 0 ? 1 : 0;
        }
    }
    return Publish(brush);
}

BRUSHOBJ* CreatePatternBrush(SURFOBJ* target, SURFOBJ* pattern, const ULONG* palette, ULONG paletteCount) {
    if (!target || !IsDrawableBitmap(pattern) || pattern->sizlBitmap.cx > kMaxPatternSide ||
        pattern->sizlBitmap.cy > kMaxPatternSide) {
        return nullptr;
    }
    const ULONG bits = BitsPerPixel(pattern->iBitmapFormat);
    if (bits <= 8 && (!palette || paletteCount < (ULONG{1} << bits))) return nullptr;
    EngineBrush* brush = NewBrush(target);
    if (!brush) return nullptr;
    brush->object.iSolidColor = kPatternBrushColour;
    const SIZEL size = pattern->sizlBitmap;
    const LONG stride = pattern->lDelta >= 0 ? pattern->lDelta : -pattern->lDelta;
    const FLONG order = pattern->lDelta >= 0 ? BMF_TOPDOWN : 0;
    brush->pattern = reinterpret_cast<HSURF>(EngCreateBitmap(size, stride, pattern->iBitmapFormat, order, nullptr));
    SURFOBJ* copy = brush->pattern ? EngLockSurface(brush->pattern) : nullptr;
    if (!copy) {
        delete brush;
        return nullptr;
    }
    for (LONG y = 0; y < size.cy; ++y) std::memcpy(ScanLine(copy, y), ScanLine(pattern, y), static_cast<size_t>(stride));
    EngUnlockSurface(copy);
    if (bits <= 8) {
        for (ULONG i = 0; i < (ULONG{1} << bits); ++i) brush->colours.push_back(DeviceColour(target->iBitmapFormat, palette[i]));
    }
    brush->width = size.cx;
    brush->height = size.cy;
    brush->pixels.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    for (LONG y = 0; y < size.cy; ++y) {
        const uint8_t* row = ScanLine(pattern, y);
        for (LONG x = 0; x < size.cx; ++x) {
            const ULONG pixel = GetPixel(row, x, bits);
            brush->pixels[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)] =
                bits <= 8 ? brush->colours[pixel] : DeviceColour(target->iBitmapFormat, RgbOfPixel(pattern->iBitmapFormat, pixel));
        }
    }
    return Publish(brush);
}

void DeleteBrush(BRUSHOBJ* brush) {
    EngineBrush* found = BrushOf(brush);
    if (!found) return;
    UnregisterObject(found);
    if (found->pattern) EngDeleteSurface(found->pattern);
    delete found;
}

}  // namespace tavl::engine
