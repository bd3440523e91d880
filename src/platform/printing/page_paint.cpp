// The brush, pen brush and colour management of a printer context's calls, and their engine form.
#include "printing/page_paint.h"

#include "printing/engine_bitmap.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {
namespace {

// Converts GDI brushes and pens into recorded page brushes, and recorded brushes back into engine
// brushes with their mixes and ROP4 codes. Whether a hatch leaves its gaps is fixed at recording
// from the background mode, and it takes effect only later, in the mix or ROP4 and not in the
// engine brush.
constexpr uint32_t kKeepTarget = 0xAA;

}  // namespace

std::optional<PageBrush> RecordedBrush(const GdiBrush& brush, const DeviceContext& context) {
    if (brush.hollow) return std::nullopt;
    PageBrush recorded = SolidPageBrush(PixelOf(brush.color));
    // A negative hatch means none. A hatch wins over a pattern, and it keeps the brush colour set
    // above for its lines.
    if (brush.hatch >= 0) {
        recorded.kind = PageBrush::Kind::Hatch;
        recorded.hatch = static_cast<uint32_t>(brush.hatch);
        recorded.background = PixelOf(context.backColor);
        recorded.gapsLeft = context.backMode == TRANSPARENT;
    } else if (!brush.pattern.Empty()) {
        recorded.kind = PageBrush::Kind::Pattern;
        recorded.pattern = brush.pattern;
    }
    return recorded;
}

std::optional<PageBrush> SelectedBrush(HDC dc) {
    if (!IsPrinterDc(dc)) return std::nullopt;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    const DeviceContext* context = table.FindContext(dc);
    const GdiBrush* brush = context ? table.FindAs<GdiBrush>(context->brush) : nullptr;
    if (!brush) return std::nullopt;
    return RecordedBrush(*brush, *context);
}

PageBrush RecordedPenBrush(const GdiPen& pen, const DeviceContext& context) {
    if (IsSolidBrush(pen.brush)) return SolidPageBrush(PixelOf(pen.color));
    // A hollow pen brush falls back to the pen's colour, so a pen always gets a brush.
    return RecordedBrush(pen.brush, context).value_or(SolidPageBrush(PixelOf(pen.color)));
}

ColourManagement ColourManagementOf(const PrinterDc& printer) {
    // Tested first, so a transform has no effect while colour management is off.
    if (!printer.icmOn) return ColourManagement::None;
    return printer.colourTransform ? ColourManagement::Device : ColourManagement::Host;
}

FLONG BrushFlags(ColourManagement colours) {
    return colours == ColourManagement::Host ? BR_HOST_ICM : colours == ColourManagement::Device ? BR_DEVICE_ICM : 0;
}

BRUSHOBJ* MakeEngineBrush(const PageBrush& brush, SURFOBJ* surface, ColourManagement colours) {
    BRUSHOBJ* made = nullptr;
    switch (brush.kind) {
        case PageBrush::Kind::Hatch:
            made = engine::CreateHatchBrush(surface, brush.hatch, brush.colour, brush.background);
            break;
        case PageBrush::Kind::Pattern: {
            EngineBitmap pattern(brush.pattern);
            // An empty pattern or a failed engine bitmap ends here without a brush. The bitmap
            // stays locked until this block ends, after the brush is made.
            if (!pattern.object) return nullptr;
            made = engine::CreatePatternBrush(surface, pattern.object, brush.pattern.palette.data(),
                                              static_cast<ULONG>(brush.pattern.palette.size()));
            break;
        }
        case PageBrush::Kind::Solid: made = engine::CreateSolidBrush(surface, brush.colour); break;
    }
    if (made) made->flColorType |= BrushFlags(colours);
    return made;
}

// The low byte applies to the hatch lines and the next to the gaps: R2_COPYPEN (0x0D) gives 0x0B0D
// when gaps are left, else 0x0D0D.
MIX ShapeMix(uint32_t rop2, const PageBrush& brush) {
    const bool gapsLeft = brush.kind == PageBrush::Kind::Hatch && brush.gapsLeft;
    return static_cast<MIX>(rop2 | (gapsLeft ? R2_NOP : rop2) << 8);
}

uint32_t BlitRop4(uint32_t rop4, const PageBrush& brush) {
    const uint32_t foreground = rop4 & 0xFF, background = (rop4 >> 8) & 0xFF;
    // A code whose halves already differ is kept as it is. For a hatch that leaves its gaps,
    // PATCOPY's 0xF0F0 becomes 0xAAF0.
    if (brush.kind != PageBrush::Kind::Hatch || !brush.gapsLeft || foreground != background ||
        RopReadsSource(foreground)) {
        return rop4;
    }
    return foreground | kKeepTarget << 8;
}

}  // namespace tavl::platform::printing
