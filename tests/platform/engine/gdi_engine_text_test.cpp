// The engine's text objects: fonts from the real faces with their metrics and transform, strings
// of positioned glyphs, glyph bits and outlines, the engine's own text drawing, point transforms
// and drivers' conversion into the machine's ANSI code page.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine_host_control.h"
#include "platform/engine/winddi_text.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace {

using namespace tavl::engine;

struct Surface {
    explicit Surface(LONG width, LONG height) {
        handle = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{width, height}, (width + 3) / 4 * 4, BMF_8BPP, BMF_TOPDOWN, nullptr));
        object = EngLockSurface(handle);
    }
    ~Surface() {
        EngUnlockSurface(object);
        EngDeleteSurface(handle);
    }
    uint8_t At(LONG x, LONG y) const { return static_cast<uint8_t*>(object->pvScan0)[y * object->lDelta + x]; }
    int Count(RECTL r) const {
        int count = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) count += At(x, y) != 0;
        return count;
    }
    HSURF handle;
    SURFOBJ* object;
};

std::u16string NameOf(const IFIMETRICS* ifi, PTRDIFF offset) {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(ifi) + offset);
}

TEST(EngineText, FontsCarryMetricsAndTransform) {
    FONTOBJ* latin = CreateTextFont({u"Arial", 40, 0, false, false});
    FONTOBJ* japanese = CreateTextFont({u"明朝", 40, 900, false, true});
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(japanese, nullptr);
    EXPECT_NE(latin->iUniq, japanese->iUniq);
    EXPECT_EQ(japanese->flFontType & FO_SIM_ITALIC, ULONG{FO_SIM_ITALIC});
    const IFIMETRICS* ifi = FONTOBJ_pifi(latin);
    ASSERT_NE(ifi, nullptr);
    EXPECT_EQ(NameOf(ifi, ifi->dpwszFamilyName), u"Arial");
    EXPECT_EQ(ifi->jWinCharSet, 0);
    EXPECT_EQ(FONTOBJ_pifi(japanese)->jWinCharSet, 128);
    EXPECT_EQ(NameOf(FONTOBJ_pifi(japanese), FONTOBJ_pifi(japanese)->dpwszFaceName), u"明朝");
    EXPECT_GT(ifi->fwdUnitsPerEm, 0);
    EXPECT_EQ(ifi->flInfo & FM_INFO_TECH_TRUETYPE, ULONG{FM_INFO_TECH_TRUETYPE});

    // One em along x is 40 pixels; the rotated font's baseline goes up the page.
    POINTL em{ifi->fwdUnitsPerEm, 0};
    POINTL out{};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(FONTOBJ_pxoGetXform(latin), XF_LTOL, 1, &em, &out));
    EXPECT_EQ(out.x, 40);
    EXPECT_EQ(out.y, 0);
    POINTL emJ{FONTOBJ_pifi(japanese)->fwdUnitsPerEm, 0};
    POINTFIX fx{};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(FONTOBJ_pxoGetXform(japanese), XF_LTOFX, 1, &emJ, &fx));
    EXPECT_EQ(fx.x, 0);
    EXPECT_EQ(fx.y, -40 * 16);
    POINTL back{};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(FONTOBJ_pxoGetXform(japanese), XF_INV_FXTOL, 1, &fx, &back));
    EXPECT_EQ(back.x, emJ.x);
    EXPECT_EQ(back.y, 0);
    EXPECT_EQ(FONTOBJ_pifi(reinterpret_cast<FONTOBJ*>(&out)), nullptr);
    DeleteTextFont(latin);
    DeleteTextFont(japanese);
}

TEST(EngineText, StringsPlaceGlyphsAndEnumerateThem) {
    FONTOBJ* font = CreateTextFont({u"Arial", 40, 0, false, false});
    STROBJ* text = CreateTextString(font, u"Hi!", {10, 50});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->cGlyphs, 3u);
    EXPECT_EQ(text->flAccel, ULONG{SO_HORIZONTAL | SO_FLAG_DEFAULT_PLACEMENT});
    EXPECT_EQ(text->ulCharInc, 0u);  // a proportional face
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text->pwszOrg), 3), u"Hi!");
    STROBJ_vEnumStart(text);
    ULONG count = 0;
    GLYPHPOS* positions = nullptr;
    EXPECT_FALSE(STROBJ_bEnum(text, &count, &positions));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(positions[0].ptl.x, 10);
    EXPECT_EQ(positions[0].ptl.y, 50);
    EXPECT_GT(positions[1].ptl.x, positions[0].ptl.x + 20);  // an H is wider than half an em
    EXPECT_EQ(positions[2].ptl.y, 50);
    EXPECT_LT(text->rclBkGround.top, 50 - 30);
    EXPECT_GT(text->rclBkGround.bottom, 50);

    void* data = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &positions[0].hg, &data), 1u);
    const GLYPHBITS* bits = static_cast<GLYPHDATA*>(data)->gdf.pgb;
    EXPECT_GT(bits->sizlBitmap.cx, 15);
    EXPECT_GT(bits->sizlBitmap.cy, 25);
    EXPECT_LT(bits->ptlOrigin.y, -25);  // the bitmap's top lies above the baseline
    ASSERT_EQ(FONTOBJ_cGetGlyphs(font, FO_PATHOBJ, 1, &positions[0].hg, &data), 1u);
    PATHOBJ* path = static_cast<GLYPHDATA*>(data)->gdf.ppo;
    RECTFX bounds{};
    PATHOBJ_vGetBounds(path, &bounds);
    EXPECT_NEAR(bounds.yTop / 16, bits->ptlOrigin.y, 2);
    EXPECT_NEAR(bounds.xLeft / 16, bits->ptlOrigin.x, 2);
    EXPECT_GT(path->cCurves, 10u);
    DeleteTextString(text);
    DeleteTextFont(font);
}

// Strings tell the driver how their glyphs lie: a fixed-pitch face's by one increment, an "@"
// face's down the page, a string of glyph indices as indices, placed as its characters would be.
TEST(EngineText, StringsSayHowTheirGlyphsLie) {
    FONTOBJ* fixed = CreateTextFont({u"Courier New", 40});
    FONTOBJ* vertical = CreateTextFont({u"@IPAGothic", 40});
    FONTOBJ* latin = CreateTextFont({u"Arial", 40});
    ASSERT_TRUE(fixed && vertical && latin);
    EXPECT_NE(FONTOBJ_pifi(fixed)->flInfo & FM_INFO_CONSTANT_WIDTH, 0u);

    STROBJ* run = CreateTextString(fixed, u"iWiW", {10, 50});
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->flAccel, ULONG{SO_HORIZONTAL | SO_FLAG_DEFAULT_PLACEMENT});
    EXPECT_EQ(run->ulCharInc, 24u);  // the face advances six tenths of an em
    for (ULONG i = 0; i < 4; ++i) EXPECT_EQ(run->pgp[i].ptl.x, static_cast<LONG>(10 + 24 * i)) << i;

    STROBJ* column = CreateTextString(vertical, u"縦書き", {10, 50});
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->flAccel, ULONG{SO_VERTICAL | SO_FLAG_DEFAULT_PLACEMENT});
    EXPECT_EQ(column->ulCharInc, 0u);
    for (ULONG i = 0; i < 3; ++i) {
        EXPECT_EQ(column->pgp[i].ptl.x, 10) << i;
        EXPECT_EQ(column->pgp[i].ptl.y, static_cast<LONG>(50 + 40 * i)) << i;
    }
    EXPECT_GE(column->rclBkGround.bottom, 50 + 80);

    const std::u16string indices = GlyphIndicesOf(latin, u"Hi!");
    ASSERT_EQ(indices.size(), 3u);
    STROBJ* characters = CreateTextString(latin, u"Hi!", {10, 50});
    STROBJ* glyphs = CreateGlyphIndexString(latin, indices, {10, 50});
    ASSERT_TRUE(characters && glyphs);
    EXPECT_EQ(glyphs->flAccel, ULONG{SO_GLYPHINDEX_TEXTOUT | SO_HORIZONTAL | SO_FLAG_DEFAULT_PLACEMENT});
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(glyphs->pwszOrg), 3), indices);
    for (ULONG i = 0; i < 3; ++i) {
        EXPECT_EQ(glyphs->pgp[i].hg, characters->pgp[i].hg) << i;
        EXPECT_EQ(glyphs->pgp[i].ptl.x, characters->pgp[i].ptl.x) << i;
    }
    for (STROBJ* text : {run, column, characters, glyphs}) DeleteTextString(text);
    for (FONTOBJ* font : {fixed, vertical, latin}) DeleteTextFont(font);
}

TEST(EngineText, EngTextOutDrawsGlyphsOpaqueAndExtraRectsInsideTheClip) {
    Surface surface(200, 80);
    FONTOBJ* font = CreateTextFont({u"IPAGothic", 40, 0, false, false});
    STROBJ* text = CreateTextString(font, u"日本", {10, 50});
    BRUSHOBJ* ink = CreateSolidBrush(surface.object, 0xFFFFFF);
    BRUSHOBJ* paper = CreateSolidBrush(surface.object, 0x000000);
    ASSERT_TRUE(ink && paper && text);
    const RECTL visible{0, 0, 60, 80};
    CLIPOBJ* clip = CreateClip(&visible, 1);
    RECTL extra[2] = {{10, 60, 90, 62}, {0, 0, 0, 0}};
    // The bitmap starts at index 0; the white ink paints a non-zero index.
    ASSERT_TRUE(EngTextOut(surface.object, text, font, clip, extra, nullptr, ink, nullptr, nullptr, R2_COPYPEN));
    EXPECT_GT(surface.Count({10, 10, 50, 55}), 100);
    EXPECT_EQ(surface.Count({60, 0, 200, 80}), 0);           // the clip holds the second character back
    EXPECT_EQ(surface.Count({10, 60, 60, 62}), 100);          // the underline, cut by the clip
    DeleteClip(clip);
    EXPECT_FALSE(EngTextOut(surface.object, nullptr, font, nullptr, nullptr, nullptr, ink, nullptr, nullptr, 0));
    DeleteBrush(ink);
    DeleteBrush(paper);
    DeleteTextString(text);
    DeleteTextFont(font);
}

// Drivers' text converts in the machine's ANSI code page, as Windows converts it: Shift-JIS on a
// Japanese machine, Windows Latin on a Western one; a character the code page lacks becomes '?'.
TEST(EngineText, UnicodeToMultiByteUsesTheMachinesAnsiCodePage) {
    tavl::test::TestMachine machine;
    const char16_t text[] = u"A\u30A2\u2122\u65E5\u00E9";
    struct Case {
        UINT codePage;
        std::string bytes;
    };
    for (const Case& c : {Case{932, "A\x83\x41?\x93\xFA?"}, Case{1252, "A?\x99?\xE9"}}) {
        SCOPED_TRACE(c.codePage);
        tavl::machine::SetAnsiCodePage(c.codePage);
        char out[16] = {};
        ULONG written = 99;
        EngUnicodeToMultiByteN(out, sizeof out, &written, reinterpret_cast<LPCWSTR>(text), 10);
        EXPECT_EQ(std::string(out, written), c.bytes);
    }
    // A short output ends before a whole character.
    tavl::machine::SetAnsiCodePage(932);
    char out[4] = {};
    ULONG written = 99;
    EngUnicodeToMultiByteN(out, 2, &written, reinterpret_cast<LPCWSTR>(text), 10);
    EXPECT_EQ(written, 1u);
}

}  // namespace
