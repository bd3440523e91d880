// Device fonts: the faces a printer driver offers, realised through its font hooks (DrvQueryFont,
// DrvQueryFontTree, DrvGetGlyphMode, DrvQueryFontData), their advances from DrvQueryAdvanceWidths
// and their glyphs, when the engine needs shapes, from DrvQueryFontData. A device keeps the fonts
// realised on it until it is disabled.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <numbers>

#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_text.h"
#include "platform/engine/device_font_control.h"

namespace tavl::platform {
namespace {

using QueryFontHook = IFIMETRICS* (*)(DHPDEV, ULONG_PTR, ULONG, ULONG_PTR*);
using QueryFontTreeHook = LPVOID (*)(DHPDEV, ULONG_PTR, ULONG, ULONG, ULONG_PTR*);
using QueryFontDataHook = LONG (*)(DHPDEV, FONTOBJ*, ULONG, HGLYPH, GLYPHDATA*, LPVOID, ULONG);
using QueryAdvanceWidthsHook = BOOL (*)(DHPDEV, FONTOBJ*, ULONG, HGLYPH*, LPVOID, ULONG);
using GetGlyphModeHook = ULONG (*)(DHPDEV, FONTOBJ*);
using DestroyFontHook = void (*)(FONTOBJ*);

// Bounds on what a driver hands back: the faces asked for, an IFIMETRICS with its names, the
// characters of a glyph set, one glyph's bits, the glyphs a font keeps and the fonts a device keeps.
constexpr ULONG kMaxFaces = 256;
constexpr ULONG kMaxMetricsBytes = 64 * 1024;
constexpr size_t kMaxFaceNameUnits = 64;
constexpr ULONG kMaxGlyphSetRuns = 0x10000;
constexpr size_t kMaxGlyphSetEntries = 0x20000;
constexpr LONG kMaxGlyphBytes = 4 * 1024 * 1024;
constexpr size_t kMaxKeptGlyphs = 4096;
constexpr size_t kMaxFontsPerDevice = 64;
// The engine's largest em of a device font: a full-width advance in 28.4 still fits the 16 bits
// DrvQueryAdvanceWidths answers in.
constexpr int kMaxDeviceEmPixels = 2047;
constexpr HGLYPH kNoGlyph = 0xFFFFFFFF;

EngineDevice* EngineDeviceOf(HDEV device) { return device ? EngineDevices().Find(HandleId(device)) : nullptr; }

template <typename Hook>
Hook DeviceFontHook(const EngineDevice& device, ULONG index) {
    for (const DRVFN& row : device.hooks) {
        if (row.iFunc == index) return HookAs<Hook>(row.pfn);
    }
    return nullptr;
}

// A name of the IFIMETRICS copy at the offset, up to its terminator inside the copy; empty when it
// does not lie inside.
std::u16string MetricsNameIn(const std::vector<uint8_t>& metrics, PTRDIFF offset) {
    if (offset < static_cast<PTRDIFF>(sizeof(IFIMETRICS)) || static_cast<size_t>(offset) >= metrics.size()) return {};
    std::u16string name;
    for (size_t at = static_cast<size_t>(offset); at + 1 < metrics.size() && name.size() < kMaxFaceNameUnits; at += 2) {
        char16_t unit;
        std::memcpy(&unit, metrics.data() + at, 2);
        if (unit == 0) return name;
        name.push_back(unit);
    }
    return {};  // no terminator within the copy or the bound
}

// A copy of the driver's IFIMETRICS (its cjThis bytes, names included) with its face name; false
// for metrics of an impossible size or without a face name.
bool CopyMetrics(const IFIMETRICS* ifi, std::vector<uint8_t>* copy, std::u16string* face) {
    if (!ifi || ifi->cjThis < sizeof(IFIMETRICS) || ifi->cjThis > kMaxMetricsBytes) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(ifi);
    copy->assign(bytes, bytes + ifi->cjThis);
    *face = MetricsNameIn(*copy, ifi->dpwszFaceName);
    return !face->empty() && ifi->fwdUnitsPerEm > 0;
}

const IFIMETRICS& DeviceMetricsOf(const EngineFont& font) { return *reinterpret_cast<const IFIMETRICS*>(font.metrics.data()); }

// The glyph set's characters and handles (a run without handles maps each character to itself).
bool ReadGlyphSet(const FD_GLYPHSET* set, DeviceFontPart* part) {
    if (!set || set->cRuns > kMaxGlyphSetRuns) return false;
    size_t entries = 0;
    for (ULONG run = 0; run < set->cRuns; ++run) {
        const WCRUN& r = set->awcrun[run];
        if (size_t{r.wcLow} + r.cGlyphs > 0x10000 || (entries += r.cGlyphs) > kMaxGlyphSetEntries) return false;
        for (USHORT i = 0; i < r.cGlyphs; ++i) {
            const auto character = static_cast<char16_t>(r.wcLow + i);
            part->glyphs[character] = r.phg ? r.phg[i] : character;
        }
    }
    return !part->glyphs.empty();
}

// The engine's part of a realised device font: transform, simulations, glyph set, glyph mode and line.
bool Realize(EngineDevice& device, HDEV handle, ULONG face, const engine::TextFontRequest& request, EngineFont& font) {
    auto queryFont = DeviceFontHook<QueryFontHook>(device, INDEX_DrvQueryFont);
    auto queryTree = DeviceFontHook<QueryFontTreeHook>(device, INDEX_DrvQueryFontTree);
    auto queryData = DeviceFontHook<QueryFontDataHook>(device, INDEX_DrvQueryFontData);
    auto glyphMode = DeviceFontHook<GetGlyphModeHook>(device, INDEX_DrvGetGlyphMode);
    if (!queryFont || !queryTree || !DeviceFontHook<QueryAdvanceWidthsHook>(device, INDEX_DrvQueryAdvanceWidths)) return false;
    ULONG_PTR id = 0;
    std::u16string faceName;
    if (!CopyMetrics(queryFont(device.driverDevice, 0, face, &id), &font.metrics, &faceName)) return false;
    const IFIMETRICS& ifi = DeviceMetricsOf(font);
    font.device = std::make_unique<DeviceFontPart>();
    font.device->device = handle;
    if (!ReadGlyphSet(static_cast<const FD_GLYPHSET*>(queryTree(device.driverDevice, 0, face, QFT_GLYPHSET, &id)),
                      font.device.get())) {
        return false;
    }
    font.device->defaultGlyph = font.device->GlyphOf(ifi.wcDefaultChar);
    font.emPixels = request.emPixels;
    font.escapementTenths = ((request.escapementTenths % 3600) + 3600) % 3600;
    font.transform.matrix = FontTransform(request.emPixels, ifi.fwdUnitsPerEm, font.escapementTenths);
    const double scale = static_cast<double>(request.emPixels) / ifi.fwdUnitsPerEm;
    font.ascentPixels = static_cast<int>(std::lround(ifi.fwdWinAscender * scale));
    font.descentPixels = static_cast<int>(std::lround(ifi.fwdWinDescender * scale));
    // Lines as the driver's metrics place them (the underscore's middle, the strike-out's top).
    font.underline = request.underline;
    font.strikeOut = request.strikeOut;
    SetLines(font, ifi.fwdUnderscorePosition, ifi.fwdUnderscoreSize, ifi.fwdStrikeoutPosition, ifi.fwdStrikeoutSize,
             ifi.fwdUnitsPerEm);
    font.object.iFace = face;
    font.object.flFontType = FO_TYPE_DEVICE | (request.bold ? FO_SIM_BOLD : 0) | (request.italic ? FO_SIM_ITALIC : 0);
    font.object.cxMax = static_cast<ULONG>(std::lround(std::max<int>(ifi.fwdMaxCharInc, 0) * scale));
    font.object.sizLogResPpi = {static_cast<LONG>(device.dotsPerInch), static_cast<LONG>(device.dotsPerInch)};
    // The driver's questions about the font need its transform: it is registered from here on.
    RegisterFont(&font);
    if (glyphMode) font.device->glyphMode = glyphMode(device.driverDevice, &font.object);
    FD_DEVICEMETRICS extents{};
    if (queryData && queryData(device.driverDevice, &font.object, QFD_MAXEXTENTS, kNoGlyph, nullptr, &extents,
                               sizeof extents) != static_cast<LONG>(DDI_ERROR)) {
        font.ascentPixels = (extents.fxMaxAscender + 8) >> 4;
        font.descentPixels = (extents.fxMaxDescender + 8) >> 4;
        if (extents.cxMax > 0) font.object.cxMax = extents.cxMax;
    }
    return true;
}

std::mutex& DeviceFontsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
// The fonts realised on each device.
std::map<HDEV, std::vector<EngineFont*>>& DeviceFonts() {
    static auto* fonts = new std::map<HDEV, std::vector<EngineFont*>>;
    return *fonts;
}

bool SameRealization(const EngineFont& font, ULONG face, const engine::TextFontRequest& request, int escapement) {
    const FLONG simulations = (request.bold ? FO_SIM_BOLD : 0) | (request.italic ? FO_SIM_ITALIC : 0);
    return font.object.iFace == face && font.emPixels == request.emPixels && font.escapementTenths == escapement &&
           (font.object.flFontType & (FO_SIM_BOLD | FO_SIM_ITALIC)) == simulations &&
           font.underline == request.underline && font.strikeOut == request.strikeOut;
}

// Frees fonts realised on a device: the driver hears of each (DrvDestroyFont) before it goes. Lock held.
void DestroyFonts(HDEV handle, std::vector<EngineFont*>& fonts) {
    EngineDevice* device = EngineDeviceOf(handle);
    auto destroy = device ? DeviceFontHook<DestroyFontHook>(*device, INDEX_DrvDestroyFont) : nullptr;
    for (EngineFont* font : fonts) {
        if (destroy) destroy(&font->object);
        UnregisterFont(font);
        delete font;
    }
    fonts.clear();
}

LONG QueryGlyphData(EngineFont& font, ULONG mode, HGLYPH handle, GLYPHDATA* data, LPVOID buffer, ULONG size) {
    EngineDevice* device = EngineDeviceOf(font.device->device);
    auto queryData = device ? DeviceFontHook<QueryFontDataHook>(*device, INDEX_DrvQueryFontData) : nullptr;
    if (!queryData) return static_cast<LONG>(DDI_ERROR);
    return queryData(device->driverDevice, &font.object, mode, handle, data, buffer, size);
}

// The glyph's bits as the driver gives them; an empty bitmap when it gives none or bits that do
// not fit what it said they take.
bool DeviceGlyphBits(EngineFont& font, HGLYPH handle, EngineGlyph& glyph) {
    GLYPHDATA data{};
    const LONG size = QueryGlyphData(font, QFD_GLYPHANDBITMAP, handle, &data, nullptr, 0);
    if (size == static_cast<LONG>(DDI_ERROR) || size < 0 || size > kMaxGlyphBytes) return false;
    glyph.bits.assign(std::max<size_t>(static_cast<size_t>(size), sizeof(GLYPHBITS)), 0);
    if (size >= static_cast<LONG>(offsetof(GLYPHBITS, aj)) &&
        QueryGlyphData(font, QFD_GLYPHANDBITMAP, handle, &data, glyph.bits.data(), static_cast<ULONG>(size)) ==
            static_cast<LONG>(DDI_ERROR)) {
        return false;
    }
    auto* bits = reinterpret_cast<GLYPHBITS*>(glyph.bits.data());
    const SIZEL extent = bits->sizlBitmap;
    const uint64_t needed = offsetof(GLYPHBITS, aj) + uint64_t((std::max<LONG>(extent.cx, 0) + 7) / 8) *
                                                          uint64_t(std::max<LONG>(extent.cy, 0));
    if (extent.cx < 0 || extent.cy < 0 || needed > static_cast<uint64_t>(size)) bits->sizlBitmap = {0, 0};
    glyph.data = data;
    glyph.data.hg = handle;
    glyph.data.gdf.pgb = bits;
    glyph.advanceX = static_cast<long>((data.ptqD.x >> 32) * 4);
    glyph.advanceY = static_cast<long>((data.ptqD.y >> 32) * 4);
    return true;
}

bool DeviceGlyphPath(EngineFont& font, HGLYPH handle, EngineGlyph& glyph) {
    PATHOBJ* path = EngCreatePath();
    GLYPHDATA data{};
    if (!path || QueryGlyphData(font, QFD_GLYPHANDOUTLINE, handle, &data, path, 0) == static_cast<LONG>(DDI_ERROR)) {
        if (path) EngDeletePath(path);
        return false;
    }
    if (glyph.path) EngDeletePath(glyph.path);
    glyph.path = path;
    glyph.data = data;
    glyph.data.hg = handle;
    glyph.data.gdf.ppo = path;
    return true;
}

// The glyph handles of the text's characters and their advances in 28.4 as the driver answers them.
bool AdvanceWidths(EngineFont& font, std::u16string_view text, std::vector<HGLYPH>* handles,
                   std::vector<USHORT>* widths) {
    EngineDevice* device = font.device ? EngineDeviceOf(font.device->device) : nullptr;
    auto query = device ? DeviceFontHook<QueryAdvanceWidthsHook>(*device, INDEX_DrvQueryAdvanceWidths) : nullptr;
    if (!query) return false;
    handles->clear();
    for (char16_t character : text) handles->push_back(font.device->GlyphOf(character));
    widths->assign(handles->size(), 0);
    return handles->empty() || query(device->driverDevice, &font.object, QAW_GETWIDTHS, handles->data(),
                                     widths->data(), static_cast<ULONG>(handles->size())) == TRUE;
}

}  // namespace

EngineGlyph* DeviceGlyphOf(EngineFont& font, HGLYPH handle, ULONG mode) {
    if (!font.device || (mode != FO_GLYPHBITS && mode != FO_PATHOBJ)) return nullptr;
    auto found = font.glyphs.find(handle);
    if (found != font.glyphs.end()) {
        EngineGlyph& kept = *found->second;
        if (mode == FO_GLYPHBITS && !kept.bits.empty()) {
            kept.data.gdf.pgb = reinterpret_cast<GLYPHBITS*>(kept.bits.data());
            return &kept;
        }
        if (mode == FO_PATHOBJ && kept.path) {
            kept.data.gdf.ppo = kept.path;
            return &kept;
        }
    } else if (font.glyphs.size() >= kMaxKeptGlyphs) {
        font.ClearGlyphs();
    }
    auto& glyph = font.glyphs[handle];
    if (!glyph) glyph = std::make_unique<EngineGlyph>();
    const bool answered = mode == FO_GLYPHBITS ? DeviceGlyphBits(font, handle, *glyph) : DeviceGlyphPath(font, handle, *glyph);
    return answered ? glyph.get() : nullptr;
}

bool DeviceGlyphSteps(EngineFont& font, std::u16string_view text, std::vector<GlyphStep>* steps) {
    std::vector<HGLYPH> handles;
    std::vector<USHORT> widths;
    if (!AdvanceWidths(font, text, &handles, &widths)) return false;
    const double radians = font.escapementTenths / 10.0 * std::numbers::pi / 180.0;
    steps->clear();
    for (size_t i = 0; i < handles.size(); ++i) {
        // 28.4 device units to 1/64 pixels along the baseline (device y down).
        const double along = widths[i] * 4.0;
        steps->push_back({handles[i], std::lround(along * std::cos(radians)), std::lround(-along * std::sin(radians))});
    }
    return true;
}

void ReleaseDeviceFonts(HDEV device) {
    std::lock_guard<std::mutex> guard(DeviceFontsLock());
    auto found = DeviceFonts().find(device);
    if (found == DeviceFonts().end()) return;
    DestroyFonts(device, found->second);
    DeviceFonts().erase(found);
}

}  // namespace tavl::platform

namespace tavl::engine {

using namespace tavl::platform;

std::vector<DeviceFace> QueryDeviceFaces(HDEV handle) {
    std::vector<DeviceFace> faces;
    EngineDevice* device = EngineDeviceOf(handle);
    auto queryFont = device ? DeviceFontHook<QueryFontHook>(*device, INDEX_DrvQueryFont) : nullptr;
    if (!queryFont) return faces;
    for (ULONG face = 1; face <= std::min(device->fontCount, kMaxFaces); ++face) {
        ULONG_PTR id = 0;
        DeviceFace entry;
        entry.index = face;
        if (CopyMetrics(queryFont(device->driverDevice, 0, face, &id), &entry.metrics, &entry.faceName)) {
            faces.push_back(std::move(entry));
        }
    }
    return faces;
}

FONTOBJ* RealizeDeviceFont(HDEV handle, ULONG face, const TextFontRequest& request) {
    EngineDevice* device = EngineDeviceOf(handle);
    if (!device || face == 0 || face > device->fontCount || request.emPixels <= 0 || request.emPixels > kMaxDeviceEmPixels) {
        return nullptr;
    }
    const int escapement = ((request.escapementTenths % 3600) + 3600) % 3600;
    std::lock_guard<std::mutex> guard(DeviceFontsLock());
    std::vector<EngineFont*>& fonts = DeviceFonts()[handle];
    for (EngineFont* font : fonts) {
        if (SameRealization(*font, face, request, escapement)) return &font->object;
    }
    // Fonts are used within one call: a device that has realised many starts afresh.
    if (fonts.size() >= kMaxFontsPerDevice) DestroyFonts(handle, fonts);
    auto* font = new (std::nothrow) EngineFont;
    if (!font) return nullptr;
    if (!Realize(*device, handle, face, request, *font)) {
        if (FontOf(&font->object)) UnregisterFont(font);
        font->device.reset();  // not the device's: deleted here
        delete font;
        return nullptr;
    }
    fonts.push_back(font);
    return &font->object;
}

bool DeviceFontAdvances(FONTOBJ* font, std::u16string_view text, std::vector<LONG>* advances) {
    EngineFont* engineFont = FontOf(font);
    std::vector<HGLYPH> handles;
    std::vector<USHORT> widths;
    if (!engineFont || !engineFont->device || !advances || !AdvanceWidths(*engineFont, text, &handles, &widths)) {
        return false;
    }
    advances->assign(widths.begin(), widths.end());
    return true;
}

bool DeviceFontLineOf(FONTOBJ* font, DeviceFontLine* line) {
    EngineFont* engineFont = FontOf(font);
    if (!engineFont || !engineFont->device || !line) return false;
    *line = {engineFont->ascentPixels, engineFont->descentPixels};
    return true;
}

}  // namespace tavl::engine
