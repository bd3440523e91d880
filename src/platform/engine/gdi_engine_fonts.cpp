// The engine's realized fonts: one real face at an em size and escapement, its IFIMETRICS and
// notional-to-device transform, and the glyph bits and outlines a driver asks for.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <numbers>
#include <set>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/gdi_engine_text.h"
#include "fonts/font_families.h"
#include "fonts/font_glyphs.h"
#include "fonts/font_realization.h"
#include "platform/engine/engine_host_control.h"
#include "platform/engine/vertical_faces.h"
#include "platform/gdi/wingdi.h"

namespace tavl::platform {
namespace {

constexpr int kMaxEmPixels = 4096;
constexpr size_t kMaxNameUnits = 255;
// The glyph bits one font keeps (an em of 4,096 dots takes up to 2 MiB a glyph).
constexpr size_t kMaxCachedGlyphBytes = size_t{64} << 20;

std::mutex& FontsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::set<const void*>& Fonts() {
    static auto* fonts = new std::set<const void*>;
    return *fonts;
}

ULONG NextFontId() {
    static std::atomic<ULONG> next{1};
    return next++;
}

// What makes two realisations one font: the same request realised in the same face. Windows keeps
// a realised font's id (iUniq) while it stays the same, and a driver's caches of fonts and their
// glyphs rest on that.
using RealizationKey = std::tuple<std::u16string, int, int, bool, bool, bool, bool, int, bool, bool>;
constexpr size_t kMaxKnownRealizations = 4096;

// The id of the realisation; a new one for a realisation not met before. Past the bound the ids
// known are forgotten (later ones are new: no two realisations ever share one).
ULONG RealizationId(const RealizationKey& key) {
    static auto* lock = new std::mutex;
    static auto* ids = new std::map<RealizationKey, ULONG>;
    std::lock_guard<std::mutex> guard(*lock);
    const auto found = ids->find(key);
    if (found != ids->end()) return found->second;
    if (ids->size() >= kMaxKnownRealizations) ids->clear();
    const ULONG id = NextFontId();
    ids->emplace(key, id);
    return id;
}

FWORD Word(int value) { return static_cast<FWORD>(std::clamp(value, -32768, 32767)); }

// IFIMETRICS of the face, with the name given as family, face and unique name.
std::vector<uint8_t> MetricsOf(const fonts::FaceDesign& design, std::u16string_view name, bool japanese, bool bold) {
    const size_t units = std::min(name.size(), kMaxNameUnits) + 1;
    const size_t styleUnits = std::min(design.style.size(), kMaxNameUnits) + 1;
    const size_t namesAt = (sizeof(IFIMETRICS) + 7) & ~size_t{7};
    std::vector<uint8_t> bytes(namesAt + 2 * (units + styleUnits));
    auto* ifi = reinterpret_cast<IFIMETRICS*>(bytes.data());
    ifi->cjThis = static_cast<ULONG>(bytes.size());
    ifi->dpwszFamilyName = static_cast<PTRDIFF>(namesAt);
    ifi->dpwszFaceName = ifi->dpwszFamilyName;
    ifi->dpwszUniqueName = ifi->dpwszFamilyName;
    ifi->dpwszStyleName = static_cast<PTRDIFF>(namesAt + 2 * units);
    std::memcpy(bytes.data() + namesAt, name.data(), 2 * (units - 1));
    std::memcpy(bytes.data() + namesAt + 2 * units, design.style.data(), 2 * (styleUnits - 1));
    ifi->jWinCharSet = japanese ? 128 : 0;
    ifi->jWinPitchAndFamily = static_cast<BYTE>((design.fixedPitch ? 1 : 2) | (japanese ? 0x30 : 0x20));
    ifi->usWinWeight = bold ? 700 : 400;
    ifi->flInfo = FM_INFO_TECH_TRUETYPE | (design.fixedPitch ? FM_INFO_CONSTANT_WIDTH : 0);
    ifi->fwdUnitsPerEm = Word(design.unitsPerEm);
    ifi->fwdLowestPPEm = 1;
    ifi->fwdWinAscender = Word(design.ascender);
    ifi->fwdWinDescender = Word(design.descender);
    ifi->fwdMacAscender = Word(design.ascender);
    ifi->fwdMacDescender = Word(-design.descender);
    ifi->fwdTypoAscender = Word(design.ascender);
    ifi->fwdTypoDescender = Word(-design.descender);
    ifi->fwdAveCharWidth = Word(design.averageWidth);
    ifi->fwdMaxCharInc = Word(design.maxAdvance);
    ifi->fwdUnderscoreSize = Word(design.underlineSize);
    ifi->fwdUnderscorePosition = Word(design.underlinePosition);
    ifi->fwdStrikeoutSize = Word(design.strikeoutSize);
    ifi->fwdStrikeoutPosition = Word(design.strikeoutPosition);
    ifi->chFirstChar = 0x20;
    ifi->chLastChar = 0xFF;
    ifi->chDefaultChar = 0x3F;
    ifi->chBreakChar = 0x20;
    ifi->wcFirstChar = 0x20;
    ifi->wcLastChar = 0xFFFD;
    ifi->wcDefaultChar = japanese ? 0x30FB : 0x3F;
    ifi->wcBreakChar = 0x20;
    ifi->ptlBaseline = {1, 0};
    ifi->ptlAspect = {1, 1};
    ifi->ptlCaret = {0, 1};
    ifi->rclFontBox = {design.boxLeft, design.boxTop, design.boxRight, design.boxBottom};
    return bytes;
}

// The glyph's placement in the font; a vertical face sets each glyph by its character.
fonts::GlyphPlacement PlacementOf(const EngineFont& font, HGLYPH glyph) {
    fonts::GlyphPlacement placement{font.emPixels, font.escapementTenths, font.emboldened, font.sheared};
    if (font.vertical) placement.vertical = engine::VerticalSettingOf(fonts::CharacterOfGlyph(font.role, glyph));
    return placement;
}

}  // namespace

EngineFont::~EngineFont() { ClearGlyphs(); }

void EngineFont::ClearGlyphs() {
    for (auto& [handle, glyph] : glyphs) {
        if (glyph->path) EngDeletePath(glyph->path);
    }
    glyphs.clear();
    cachedBytes = 0;
}

EngineFont* FontOf(FONTOBJ* font) {
    std::lock_guard<std::mutex> guard(FontsLock());
    return Fonts().count(font) ? reinterpret_cast<EngineFont*>(font) : nullptr;
}

void RegisterFont(EngineFont* font) {
    RegisterObject(&font->transform);
    if (font->object.iUniq == 0) font->object.iUniq = NextFontId();
    std::lock_guard<std::mutex> guard(FontsLock());
    Fonts().insert(font);
}

void UnregisterFont(EngineFont* font) {
    {
        std::lock_guard<std::mutex> guard(FontsLock());
        Fonts().erase(font);
    }
    UnregisterObject(&font->transform);
}

void SetLines(EngineFont& font, int underlineMiddle, int underlineSize, int strikeOutTop, int strikeOutSize,
              int unitsPerEm) {
    const fonts::LineSpan underline = fonts::UnderlineSpan(underlineMiddle, underlineSize, unitsPerEm, font.emPixels);
    const fonts::LineSpan strikeOut = fonts::StrikeOutSpan(strikeOutTop, strikeOutSize, unitsPerEm, font.emPixels);
    font.underlineTop = underline.top;
    font.lineThickness = underline.thickness;
    font.strikeOutTop = strikeOut.top;
    font.strikeOutThickness = strikeOut.thickness;
}

XFORML FontTransform(double emPixels, int unitsPerEm, int escapementTenths) {
    const double scale = emPixels / unitsPerEm;
    const double radians = escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const auto c = static_cast<FLOATL>(std::cos(radians) * scale);
    const auto s = static_cast<FLOATL>(std::sin(radians) * scale);
    // Notional x runs along the baseline, notional y down: both turned by the escapement.
    return {c, -s, s, c, 0, 0};
}

EngineGlyph* GlyphBitsOf(EngineFont& font, HGLYPH handle) {
    if (font.device) return DeviceGlyphOf(font, handle, FO_GLYPHBITS);
    auto found = font.glyphs.find(handle);
    if (found != font.glyphs.end() && !found->second->bits.empty()) return found->second.get();
    fonts::GlyphBitmapImage image;
    if (!fonts::RenderGlyphBitmap(font.role, handle, PlacementOf(font, handle), &image)) return nullptr;
    if (font.cachedBytes + image.bits.size() > kMaxCachedGlyphBytes) font.ClearGlyphs();
    font.cachedBytes += image.bits.size();
    auto& glyph = font.glyphs[handle];
    if (!glyph) glyph = std::make_unique<EngineGlyph>();
    glyph->advanceX = image.advanceX;
    glyph->advanceY = image.advanceY;
    glyph->bits.assign(offsetof(GLYPHBITS, aj) + std::max<size_t>(image.bits.size(), 4), 0);
    auto* bits = reinterpret_cast<GLYPHBITS*>(glyph->bits.data());
    bits->ptlOrigin = {image.left, image.top};
    bits->sizlBitmap = {image.width, image.rows};
    std::memcpy(bits->aj, image.bits.data(), image.bits.size());
    GLYPHDATA& data = glyph->data;
    data.hg = handle;
    data.fxD = static_cast<FIX>(std::lround(std::hypot(image.advanceX, image.advanceY) / 4.0));
    data.fxAB = data.fxD;
    data.fxInkTop = -image.top * 16;
    data.fxInkBottom = -(image.top + image.rows) * 16;
    data.rclInk = {image.left, image.top, image.left + image.width, image.top + image.rows};
    data.ptqD.x = static_cast<LONGLONG>(image.advanceX / 4) << 32;
    data.ptqD.y = static_cast<LONGLONG>(image.advanceY / 4) << 32;
    return glyph.get();
}

}  // namespace tavl::platform

using namespace tavl::platform;

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* pfo) {
    EngineFont* font = FontOf(pfo);
    return font ? reinterpret_cast<IFIMETRICS*>(font->metrics.data()) : nullptr;
}

XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* pfo) {
    EngineFont* font = FontOf(pfo);
    return font ? &font->transform.object : nullptr;
}

namespace {

// A glyph outline (pixels) as the path's figures in 28.4 fixed point.
class GlyphPathSink : public tavl::platform::fonts::OutlineSink {
public:
    explicit GlyphPathSink(PATHOBJ* path) : path_(path) {}
    void Move(double x, double y) override { PATHOBJ_bMoveTo(path_, Fix(x, y)); }
    void Line(double x, double y) override {
        POINTFIX point = Fix(x, y);
        PATHOBJ_bPolyLineTo(path_, &point, 1);
    }
    void Cubic(double x1, double y1, double x2, double y2, double x, double y) override {
        POINTFIX points[3] = {Fix(x1, y1), Fix(x2, y2), Fix(x, y)};
        PATHOBJ_bPolyBezierTo(path_, points, 3);
    }
    void Close() override { PATHOBJ_bCloseFigure(path_); }

private:
    static POINTFIX Fix(double x, double y) {
        return {static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
    }
    PATHOBJ* path_;
};

}  // namespace

ULONG FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, LPVOID* ppvGlyph) {
    EngineFont* font = FontOf(pfo);
    if (!font || cGlyph == 0 || !phg || !ppvGlyph) return 0;
    if (font->device) {
        // The driver answers for its own glyphs.
        EngineGlyph* glyph = DeviceGlyphOf(*font, *phg, iMode);
        if (!glyph) return 0;
        *ppvGlyph = &glyph->data;
        return 1;
    }
    EngineGlyph* glyph = GlyphBitsOf(*font, *phg);
    if (!glyph) return 0;
    if (iMode == FO_GLYPHBITS) {
        glyph->data.gdf.pgb = reinterpret_cast<GLYPHBITS*>(glyph->bits.data());
    } else if (iMode == FO_PATHOBJ) {
        if (!glyph->path) {
            PATHOBJ* path = EngCreatePath();
            if (!path) return 0;
            GlyphPathSink sink(path);
            if (!tavl::platform::fonts::WalkGlyphOutline(font->role, *phg, PlacementOf(*font, *phg), sink)) {
                EngDeletePath(path);
                return 0;
            }
            glyph->path = path;
        }
        glyph->data.gdf.ppo = glyph->path;
    } else {
        return 0;
    }
    *ppvGlyph = &glyph->data;
    return 1;
}

namespace tavl::engine {

FONTOBJ* CreateTextFont(const TextFontRequest& request) {
    if (request.emPixels <= 0 || request.emPixels > kMaxEmPixels || request.faceName.empty()) return nullptr;
    // Drawn in the face the name is realised in on this machine; the driver sees the name given, which
    // a printer context makes the realised face's (printing/printer_text.cpp), as GDI realises a font
    // before the engine hands it on.
    fonts::FontRequest asked;
    asked.faceName = request.faceName;
    asked.height = -request.emPixels;
    asked.weight = request.bold ? FW_BOLD : FW_NORMAL;
    asked.italic = request.italic;
    const fonts::RealizedFont realized = fonts::Realize(asked, kMaxEmPixels);
    const bool vertical = realized.vertical;
    const bool japanese = realized.family->japanese;
    const fonts::FaceRole role = realized.role;
    fonts::FaceDesign design;
    if (!fonts::DesignOf(role, &design)) return nullptr;
    auto* font = new (std::nothrow) EngineFont;
    if (!font) return nullptr;
    font->role = role;
    font->emPixels = request.emPixels;
    font->escapementTenths = ((request.escapementTenths % 3600) + 3600) % 3600;
    font->metrics = MetricsOf(design, request.faceName, japanese, request.bold);
    const double scale = static_cast<double>(request.emPixels) / design.unitsPerEm;
    font->ascentPixels = static_cast<int>(std::lround(design.ascender * scale));
    font->descentPixels = static_cast<int>(std::lround(design.descender * scale));
    font->vertical = vertical;
    font->fixedPitch = design.fixedPitch;
    font->emboldened = realized.emboldened;
    font->sheared = request.italic && !fonts::IsItalicDesign(role);
    font->underline = request.underline;
    font->strikeOut = request.strikeOut;
    SetLines(*font, design.underlinePosition, design.underlineSize, design.strikeoutPosition, design.strikeoutSize,
             design.unitsPerEm);
    font->transform.matrix = FontTransform(request.emPixels, design.unitsPerEm, font->escapementTenths);
    // Every italic is marked simulated, an italic design's too: the driver takes a font's slant from
    // this mark alone, and only a face without an italic design has its glyphs sheared.
    font->object.flFontType = FO_TYPE_TRUETYPE | (request.italic ? FO_SIM_ITALIC : 0) |
                              (font->emboldened ? FO_SIM_BOLD : 0);
    font->object.cxMax = static_cast<ULONG>(std::lround(design.maxAdvance * scale));
    font->object.sizLogResPpi = {600, 600};
    font->object.iUniq = RealizationId({request.faceName, request.emPixels, font->escapementTenths, request.bold,
                                        request.italic, request.underline, request.strikeOut, static_cast<int>(role),
                                        vertical, realized.emboldened});
    RegisterFont(font);
    return &font->object;
}

void DeleteTextFont(FONTOBJ* font) {
    EngineFont* found = FontOf(font);
    if (!found || found->device) return;  // a device font belongs to its device
    UnregisterFont(found);
    delete found;
}

}  // namespace tavl::engine
