// Font enumeration: the platform's faces as EnumFontFamiliesW and EnumFontFamiliesExW report them,
// their LOGFONTW and metrics read from the faces themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace tavl {
namespace {

struct Seen {
    ENUMLOGFONTEXW logfont;
    NEWTEXTMETRICEXW metrics;
    DWORD type;
};

struct Collector {
    std::vector<Seen> faces;
    int stopAfter = 1000;  // the callback answers 0 at this many faces
};

int Collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM lParam) {
    auto& collector = *reinterpret_cast<Collector*>(lParam);
    collector.faces.push_back({*reinterpret_cast<const ENUMLOGFONTEXW*>(font),
                               *reinterpret_cast<const NEWTEXTMETRICEXW*>(metrics), type});
    return static_cast<int>(collector.faces.size()) >= collector.stopAfter ? 0 : 7;
}

std::u16string Text(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }

class FontFamilies : public ::testing::Test {
protected:
    void SetUp() override { dc_ = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(dc_); }
    // The faces of a family (every family's first face for null) and the call's answer.
    std::vector<Seen> Enumerate(const WCHAR* family, int* answer = nullptr) {
        Collector collector;
        const int result = EnumFontFamiliesW(dc_, family, Collect, reinterpret_cast<LPARAM>(&collector));
        if (answer) *answer = result;
        return collector.faces;
    }
    HDC dc_ = nullptr;
};

TEST_F(FontFamilies, EachFaceAsItsFileDescribesIt) {
    const struct {
        const char16_t* family;
        const char16_t* fullName;
        LONG weight;
        BYTE charSet;
        BYTE pitch;
        DWORD ntmFlag;
    } cases[] = {
        {u"Liberation Sans", u"Liberation Sans", FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH, NTM_REGULAR},
        {u"Liberation Sans", u"Liberation Sans Bold", FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH, NTM_BOLD},
        {u"IPAGothic", u"IPAGothic", FW_NORMAL, SHIFTJIS_CHARSET, FIXED_PITCH, NTM_REGULAR},
    };
    std::vector<Seen> all = Enumerate(u"Liberation Sans");
    const std::vector<Seen> japanese = Enumerate(u"IPAGothic");
    all.insert(all.end(), japanese.begin(), japanese.end());
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& c = cases[i];
        const Seen& seen = all[i];
        SCOPED_TRACE(std::string(seen.logfont.elfFullName, seen.logfont.elfFullName + 20).c_str());
        const LOGFONTW& lf = seen.logfont.elfLogFont;
        const NEWTEXTMETRICW& tm = seen.metrics.ntmTm;
        EXPECT_EQ(seen.type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        EXPECT_EQ(Text(lf.lfFaceName), c.family);
        EXPECT_EQ(Text(seen.logfont.elfFullName), c.fullName);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(tm.tmWeight, c.weight);
        EXPECT_EQ(lf.lfCharSet, c.charSet);
        EXPECT_EQ(tm.tmCharSet, c.charSet);
        EXPECT_EQ(lf.lfPitchAndFamily & 3, c.pitch);
        EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), TMPF_TRUETYPE | TMPF_VECTOR);
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, c.pitch == VARIABLE_PITCH);
        EXPECT_TRUE(tm.ntmFlags & c.ntmFlag);
        // Metrics at the dialog size (an 11-pixel em) from the face's own tables.
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_GT(tm.tmAveCharWidth, 2);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_GE(tm.ntmSizeEM, 1000u);
        EXPECT_GE(tm.ntmCellHeight, tm.ntmSizeEM);
        EXPECT_LE(tm.tmFirstChar, u' ');
        EXPECT_GE(tm.tmLastChar, u'~');
        EXPECT_EQ(lf.lfHeight, -11);
    }
    // The Japanese face covers the Japanese code page; the Latin one does not.
    EXPECT_TRUE(all[2].metrics.ntmFontSig.fsCsb[0] & (1u << 17));
    EXPECT_FALSE(all[0].metrics.ntmFontSig.fsCsb[0] & (1u << 17));
}

TEST_F(FontFamilies, EnumeratedLogfontDrawsAtTheEnumeratedSize) {
    const std::vector<Seen> faces = Enumerate(u"Liberation Sans");
    ASSERT_EQ(faces.size(), 2u);
    for (const Seen& seen : faces) {
        HFONT font = CreateFontIndirectW(&seen.logfont.elfLogFont);
        HGDIOBJ previous = SelectObject(dc_, font);
        TEXTMETRICW drawn{};
        ASSERT_TRUE(GetTextMetricsW(dc_, &drawn));
        EXPECT_EQ(drawn.tmHeight, seen.metrics.ntmTm.tmHeight);
        EXPECT_EQ(drawn.tmAscent, seen.metrics.ntmTm.tmAscent);
        EXPECT_EQ(drawn.tmWeight, seen.metrics.ntmTm.tmWeight);
        SelectObject(dc_, previous);
        DeleteObject(font);
    }
}

TEST_F(FontFamilies, FamilyNamesAndStopping) {
    const struct {
        const char16_t* family;  // null: every family
        size_t faces;
    } cases[] = {
        {nullptr, 2}, {u"", 2}, {u"Liberation Sans", 2}, {u"LIBERATION sans", 2}, {u"ipagothic", 1},
        {u"Liberation", 0}, {u"Liberation Sans Bold", 0}, {u"@IPAGothic", 0}, {u"MS Shell Dlg", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family ? std::string(c.family, c.family + std::char_traits<char16_t>::length(c.family)) : "null");
        int answer = -1;
        EXPECT_EQ(Enumerate(c.family, &answer).size(), c.faces);
        EXPECT_EQ(answer, c.faces ? 7 : 0) << "the callback's last answer";
    }
    const std::vector<Seen> families = Enumerate(nullptr);
    EXPECT_EQ(Text(families[0].logfont.elfLogFont.lfFaceName), u"Liberation Sans");
    EXPECT_EQ(families[0].logfont.elfLogFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(Text(families[1].logfont.elfLogFont.lfFaceName), u"IPAGothic");

    Collector first;
    first.stopAfter = 1;
    EXPECT_EQ(EnumFontFamiliesW(dc_, nullptr, Collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u) << "a zero answer stops the enumeration";
    EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(EnumFontFamiliesW(dc_, nullptr, nullptr, 0), 0);
    EXPECT_EQ(first.faces.size(), 1u);
}

TEST_F(FontFamilies, ExtendedTakesFaceAndCharacterSet) {
    const struct {
        const char16_t* face;
        BYTE charSet;
        std::vector<std::u16string> fullNames;
    } cases[] = {
        {u"", DEFAULT_CHARSET, {u"Liberation Sans", u"IPAGothic"}},
        {u"", SHIFTJIS_CHARSET, {u"IPAGothic"}},
        {u"", ANSI_CHARSET, {u"Liberation Sans"}},
        {u"liberation sans", DEFAULT_CHARSET, {u"Liberation Sans", u"Liberation Sans Bold"}},
        {u"Liberation Sans", SHIFTJIS_CHARSET, {}},
    };
    for (const auto& c : cases) {
        LOGFONTW wanted{};
        wanted.lfCharSet = c.charSet;
        std::u16string(c.face).copy(reinterpret_cast<char16_t*>(wanted.lfFaceName), LF_FACESIZE - 1);
        Collector collector;
        EnumFontFamiliesExW(dc_, &wanted, Collect, reinterpret_cast<LPARAM>(&collector), 0);
        std::vector<std::u16string> names;
        for (const Seen& seen : collector.faces) names.push_back(Text(seen.logfont.elfFullName));
        EXPECT_EQ(names, c.fullNames) << static_cast<int>(c.charSet);
    }
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    Collector collector;
    EXPECT_EQ(EnumFontFamiliesExW(dc_, &any, Collect, reinterpret_cast<LPARAM>(&collector), 1), 0);
    EXPECT_EQ(EnumFontFamiliesExW(dc_, nullptr, Collect, reinterpret_cast<LPARAM>(&collector), 0), 0);
    EXPECT_TRUE(collector.faces.empty()) << "nonzero flags and a null LOGFONTW are refused";
}

}  // namespace
}  // namespace tavl
