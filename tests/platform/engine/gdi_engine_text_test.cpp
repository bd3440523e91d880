// The engine's text objects: fonts from the real faces with their metrics and transform, strings
// of positioned glyphs, glyph bits and outlines, the engine's own text drawing, point transforms
// and drivers' conversion into the machine's ANSI code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine_host_control.h"
#include "platform/engine/vertical_faces.h"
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

// The face's design as its font describes it: its average width, box, pitch and character set.
struct Design {
    FWORD averageWidth = 0;
    LONG boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    bool fixedPitch = false;  // every character advances alike
    BYTE charSet = 0;
    bool operator==(const Design&) const = default;
};
Design DesignOf(const char16_t* face, bool bold = false) {
    FONTOBJ* font = CreateTextFont({face, 40, 0, bold});
    if (!font) return {};
    const IFIMETRICS* ifi = FONTOBJ_pifi(font);
    const Design design{ifi->fwdAveCharWidth, ifi->rclFontBox.left, ifi->rclFontBox.top, ifi->rclFontBox.right,
                        ifi->rclFontBox.bottom, (ifi->flInfo & FM_INFO_CONSTANT_WIDTH) != 0, ifi->jWinCharSet};
    DeleteTextFont(font);
    return design;
}

// Each of the machine's faces draws in its own metric-compatible face, under either of its names; a
// substitute name draws in the face it stands for; a name the machine lacks in the font mapper's
// choice (Arial, or the Japanese Gothic face for a Japanese name). The default machine is a Latin
// Windows 10: its Mincho faces are supplemental fonts it does not have. The Japanese faces' half- and
// full-width characters advance differently: none has one advance for all.
TEST(EngineText, EachFaceNameDrawsInItsFace) {
    tavl::test::TestMachine machine;
    const struct {
        const char16_t* face;
        const char16_t* sameAs;
        const char16_t* otherThan;
        bool fixedPitch;
        BYTE charSet;
    } rows[] = {
        {u"Times New Roman", u"Liberation Serif", u"Arial", false, 0},
        {u"Courier New", u"Courier", u"Arial", true, 0},
        {u"Courier New", u"Liberation Mono", u"Times New Roman", true, 0},
        {u"Arial", u"No Such Face", u"Courier New", false, 0},
        {u"Arial", u"Liberation Sans", u"Times New Roman", false, 0},
        {u"MS Gothic", u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"MS PGothic", false, 128},
        {u"MS Gothic", u"IPAGothic", u"Arial", false, 128},
        {u"MS Gothic", u"\u660E\u671D", u"MS PGothic", false, 128},
        {u"MS PGothic", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", u"MS Gothic", false, 128},
        {u"MS Gothic", u"MS Mincho", u"MS PGothic", false, 128},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.face, row.face + std::char_traits<char16_t>::length(row.face)));
        const Design design = DesignOf(row.face);
        EXPECT_GT(design.averageWidth, 0);
        EXPECT_EQ(design, DesignOf(row.sameAs));
        EXPECT_NE(design, DesignOf(row.otherThan));
        EXPECT_EQ(design.fixedPitch, row.fixedPitch);
        EXPECT_EQ(design.charSet, row.charSet);
    }
    // On a Japanese machine the Mincho faces are its own.
    tavl::machine::SetAnsiCodePage(932);
    EXPECT_NE(DesignOf(u"MS Mincho"), DesignOf(u"MS Gothic"));
    EXPECT_EQ(DesignOf(u"MS PMincho"), DesignOf(u"\uFF2D\uFF33 \uFF30\u660E\u671D"));
    EXPECT_NE(DesignOf(u"MS PMincho"), DesignOf(u"MS PGothic"));
    tavl::machine::SetAnsiCodePage(1252);
    // A bold Times New Roman takes the face's bold design.
    EXPECT_NE(DesignOf(u"Times New Roman", true), DesignOf(u"Times New Roman"));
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
// face's along its baseline as any other's, a string of glyph indices as indices, placed as its
// characters would be.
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
    EXPECT_EQ(column->flAccel & (SO_HORIZONTAL | SO_VERTICAL), ULONG{SO_HORIZONTAL});
    for (ULONG i = 0; i < 3; ++i) {
        EXPECT_EQ(column->pgp[i].ptl.x, static_cast<LONG>(10 + 40 * i)) << i;  // a full-width em each
        EXPECT_EQ(column->pgp[i].ptl.y, 50) << i;
    }
    EXPECT_GE(column->rclBkGround.right, 10 + 120);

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

// A glyph's bitmap as rows of ink, turned a quarter counter-clockwise when asked.
std::vector<std::string> InkRows(const GLYPHBITS& bits, bool turn = false) {
    const LONG w = bits.sizlBitmap.cx, h = bits.sizlBitmap.cy, stride = (w + 7) / 8;
    const auto ink = [&](LONG x, LONG y) { return (bits.aj[y * stride + x / 8] & (0x80 >> (x % 8))) != 0; };
    std::vector<std::string> rows(static_cast<size_t>(turn ? w : h), std::string(static_cast<size_t>(turn ? h : w), '.'));
    for (LONG y = 0; y < h; ++y) {
        for (LONG x = 0; x < w; ++x) {
            if (ink(x, y)) (turn ? rows[static_cast<size_t>(w - 1 - x)][static_cast<size_t>(y)] : rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) = '#';
        }
    }
    return rows;
}

// The share of ink dots two pictures of one size have in common (1 for the same picture).
double SharedInk(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    int both = 0, either = 0;
    for (size_t y = 0; y < std::max(a.size(), b.size()); ++y) {
        for (size_t x = 0; x < std::max(a.empty() ? 0 : a[0].size(), b.empty() ? 0 : b[0].size()); ++x) {
            const bool inA = y < a.size() && x < a[y].size() && a[y][x] == '#';
            const bool inB = y < b.size() && x < b[y].size() && b[y][x] == '#';
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either ? static_cast<double>(both) / either : 0;
}

const GLYPHBITS* GlyphOf(FONTOBJ* font, char16_t character, GLYPHDATA** data) {
    STROBJ* text = CreateTextString(font, std::u16string(1, character), {0, 0});
    if (!text) return nullptr;
    HGLYPH glyph = text->pgp[0].hg;
    DeleteTextString(text);
    void* found = nullptr;
    if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, &found) != 1) return nullptr;
    *data = static_cast<GLYPHDATA*>(found);
    return (*data)->gdf.pgb;
}

// An "@" face is the vertical form of its face, as on Windows: its double-byte characters lie a
// quarter turn counter-clockwise within their cells, keeping their advance along the baseline; its
// single-byte ones keep their horizontal glyphs; the ideographic full stop sits at the top right of
// its cell; at escapement 2700 (down the page) the turned characters stand upright. Glyph bits and
// outlines agree, and a string of glyph indices gets the same glyphs as the characters.
TEST(EngineText, AVerticalFaceTurnsItsDoubleByteCharacters) {
    FONTOBJ* horizontal = CreateTextFont({u"IPAGothic", 60});
    FONTOBJ* vertical = CreateTextFont({u"@IPAGothic", 60});
    FONTOBJ* down = CreateTextFont({u"@IPAGothic", 60, 2700});
    ASSERT_TRUE(horizontal && vertical && down);
    GLYPHDATA* data = nullptr;
    for (const char16_t character : {u'縦', u'き', u'ア'}) {
        SCOPED_TRACE(static_cast<int>(character));
        const GLYPHBITS* upright = GlyphOf(horizontal, character, &data);
        ASSERT_NE(upright, nullptr);
        const std::vector<std::string> turnedByHand = InkRows(*upright, true);
        const std::vector<std::string> uprightRows = InkRows(*upright);
        const GLYPHBITS* turned = GlyphOf(vertical, character, &data);
        ASSERT_NE(turned, nullptr);
        EXPECT_GT(SharedInk(InkRows(*turned), turnedByHand), 0.6);
        EXPECT_GT(SharedInk(InkRows(*turned), turnedByHand), SharedInk(InkRows(*turned), uprightRows) + 0.3);
        EXPECT_EQ(data->ptqD.x >> 32, 60 * 16);  // the advance stays one em (28.4) along the baseline
        EXPECT_EQ(data->ptqD.y >> 32, 0);
        // Within its cell: from the pen to an em on, between the ascent and the descent.
        EXPECT_GE(turned->ptlOrigin.x, -1);
        EXPECT_LE(turned->ptlOrigin.x + turned->sizlBitmap.cx, 61);
        EXPECT_GE(turned->ptlOrigin.y, -60);
        EXPECT_LE(turned->ptlOrigin.y + turned->sizlBitmap.cy, 12);
        const GLYPHBITS* standing = GlyphOf(down, character, &data);
        ASSERT_NE(standing, nullptr);
        EXPECT_GT(SharedInk(InkRows(*standing), uprightRows), 0.6);
        EXPECT_GT(SharedInk(InkRows(*standing), uprightRows), SharedInk(InkRows(*standing), turnedByHand) + 0.3);
        EXPECT_EQ(data->ptqD.x >> 32, 0);  // down the page
        EXPECT_EQ(data->ptqD.y >> 32, 60 * 16);
    }
    // A Latin letter keeps its glyph.
    const std::vector<std::string> latin = InkRows(*GlyphOf(horizontal, u'A', &data));
    EXPECT_EQ(InkRows(*GlyphOf(vertical, u'A', &data)), latin);
    // The full stop moves from the bottom left of its cell to the top right.
    const GLYPHBITS* stop = GlyphOf(horizontal, u'。', &data);
    ASSERT_NE(stop, nullptr);
    EXPECT_LT(stop->ptlOrigin.x, 20);
    EXPECT_GT(stop->ptlOrigin.y, -25);
    const GLYPHBITS* verticalStop = GlyphOf(down, u'。', &data);
    ASSERT_NE(verticalStop, nullptr);
    // Down the page the cell's top right is on the page's right, at the cell's start.
    EXPECT_GT(verticalStop->ptlOrigin.x, 20);
    EXPECT_LT(verticalStop->ptlOrigin.y, 25);
    // The outline lies where the bits do; a glyph-index string has the same glyphs.
    STROBJ* text = CreateTextString(vertical, u"縦", {0, 0});
    ASSERT_NE(text, nullptr);
    void* found = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(vertical, FO_PATHOBJ, 1, &text->pgp[0].hg, &found), 1u);
    RECTFX bounds{};
    PATHOBJ_vGetBounds(static_cast<GLYPHDATA*>(found)->gdf.ppo, &bounds);
    const GLYPHBITS* bits = GlyphOf(vertical, u'縦', &data);
    EXPECT_NEAR(bounds.xLeft / 16, bits->ptlOrigin.x, 2);
    EXPECT_NEAR(bounds.yTop / 16, bits->ptlOrigin.y, 2);
    STROBJ* indices = CreateGlyphIndexString(vertical, GlyphIndicesOf(vertical, u"縦"), {0, 0});
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->pgp[0].hg, text->pgp[0].hg);
    DeleteTextString(indices);
    DeleteTextString(text);
    for (FONTOBJ* font : {horizontal, vertical, down}) DeleteTextFont(font);
}

// The rule both the engine's vertical faces and the job viewer's printer faces set characters by.
TEST(EngineText, TheVerticalRuleTurnsTheDoubleByteCharacters) {
    EXPECT_TRUE(IsVerticalFaceName(u"@明朝"));
    EXPECT_FALSE(IsVerticalFaceName(u"明朝"));
    EXPECT_FALSE(IsVerticalFaceName(u"@"));
    struct Case {
        char32_t character;
        bool turned;
        bool topRight;
    };
    const Case cases[] = {{U'A', false, false},      {U'1', false, false},      {U'ｱ', false, false},
                          {U'縦', true, false},      {U'ア', true, false},      {U'Ａ', true, false},
                          {U'α', true, false},       {U'、', true, true},       {U'。', true, true},
                          {U'，', true, true},       {U'．', true, true},       {U'ー', true, false},
                          {U'\U00020B9F', true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        const VerticalSetting setting = VerticalSettingOf(c.character);
        EXPECT_EQ(setting.turned, c.turned);
        EXPECT_EQ(setting.shiftRight > 0 && setting.shiftUp > 0, c.topRight);
    }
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
