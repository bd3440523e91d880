// Font enumeration: the faces a Windows machine of the emulated kind has, as EnumFontFamiliesW and
// EnumFontFamiliesExW report them, under their Windows names, their LOGFONTW and metrics read from
// the faces themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/machine/machine_control.h"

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

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// The default machine: a Latin Windows 10.
class FontFamilies : public ::testing::Test {
protected:
    void SetUp() override { dc_ = CreateCompatibleDC(nullptr); }
    void TearDown() override {
        DeleteDC(dc_);
        machine::SetAnsiCodePage(1252);
        machine::SetOsVersion({});
    }
    // The machine of the language (its ANSI code page) and Windows version.
    static void BecomeMachine(UINT codePage, DWORD major, DWORD minor) {
        machine::SetAnsiCodePage(codePage);
        machine::OsVersion os;
        os.major = major;
        os.minor = minor;
        machine::SetOsVersion(os);
    }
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
        BYTE familyBits;
        DWORD ntmFlag;
    } cases[] = {
        {u"Arial", u"Arial", FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH, FF_SWISS, NTM_REGULAR},
        {u"Arial", u"Arial Bold", FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH, FF_SWISS, NTM_BOLD},
        {u"Arial", u"Arial Italic", FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH, FF_SWISS, NTM_ITALIC},
        {u"Arial", u"Arial Bold Italic", FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH, FF_SWISS, NTM_BOLD},
        {u"Times New Roman", u"Times New Roman", FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH, FF_ROMAN, NTM_REGULAR},
        {u"Times New Roman", u"Times New Roman Bold", FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH, FF_ROMAN, NTM_BOLD},
        {u"Times New Roman", u"Times New Roman Italic", FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH, FF_ROMAN, NTM_ITALIC},
        {u"Times New Roman", u"Times New Roman Bold Italic", FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH, FF_ROMAN, NTM_BOLD},
        {u"Courier New", u"Courier New", FW_NORMAL, ANSI_CHARSET, FIXED_PITCH, FF_MODERN, NTM_REGULAR},
        {u"Courier New", u"Courier New Bold", FW_BOLD, ANSI_CHARSET, FIXED_PITCH, FF_MODERN, NTM_BOLD},
        {u"Courier New", u"Courier New Italic", FW_NORMAL, ANSI_CHARSET, FIXED_PITCH, FF_MODERN, NTM_ITALIC},
        {u"Courier New", u"Courier New Bold Italic", FW_BOLD, ANSI_CHARSET, FIXED_PITCH, FF_MODERN, NTM_BOLD},
        {u"MS Gothic", u"MS Gothic", FW_NORMAL, SHIFTJIS_CHARSET, FIXED_PITCH, FF_MODERN, NTM_REGULAR},
        {u"@MS Gothic", u"@MS Gothic", FW_NORMAL, SHIFTJIS_CHARSET, FIXED_PITCH, FF_MODERN, NTM_REGULAR},
        {u"MS PGothic", u"MS PGothic", FW_NORMAL, SHIFTJIS_CHARSET, VARIABLE_PITCH, FF_SWISS, NTM_REGULAR},
        {u"@MS PGothic", u"@MS PGothic", FW_NORMAL, SHIFTJIS_CHARSET, VARIABLE_PITCH, FF_SWISS, NTM_REGULAR},
    };
    std::vector<Seen> all;
    for (const char16_t* family :
         {u"Arial", u"Times New Roman", u"Courier New", u"MS Gothic", u"@MS Gothic", u"MS PGothic", u"@MS PGothic"}) {
        const std::vector<Seen> faces = Enumerate(family);
        all.insert(all.end(), faces.begin(), faces.end());
    }
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& c = cases[i];
        const Seen& seen = all[i];
        SCOPED_TRACE(Narrow(c.fullName));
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
        EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, c.familyBits);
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
        // The Japanese faces cover the Japanese code page; the Latin ones do not.
        EXPECT_EQ((seen.metrics.ntmFontSig.fsCsb[0] & (1u << 17)) != 0, c.charSet == SHIFTJIS_CHARSET);
    }
}

// Each machine lists the faces a Windows machine of its language and version has: Arial, Times New
// Roman and Courier New everywhere; the Japanese faces in Japanese on a Japanese machine; on a Latin
// one MS Gothic and MS PGothic from Windows 6.0 on, the Mincho faces only up to Windows 8.1 (then a
// supplemental font), and none before Windows 6.0.
TEST_F(FontFamilies, EachMachineListsTheFacesOfItsKind) {
    const std::vector<std::u16string> latin = {u"Arial", u"Times New Roman", u"Courier New"};
    const std::vector<std::u16string> gothic = {u"MS Gothic", u"@MS Gothic", u"MS PGothic", u"@MS PGothic"};
    const std::vector<std::u16string> mincho = {u"MS Mincho", u"@MS Mincho", u"MS PMincho", u"@MS PMincho"};
    const std::vector<std::u16string> japanese = {
        u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF",        u"@\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF",
        u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", u"@\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF",
        u"\uFF2D\uFF33 \u660E\u671D",                      u"@\uFF2D\uFF33 \u660E\u671D",
        u"\uFF2D\uFF33 \uFF30\u660E\u671D",               u"@\uFF2D\uFF33 \uFF30\u660E\u671D"};
    auto joined = [](std::vector<std::u16string> a, const std::vector<std::u16string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* machine;
        UINT codePage;
        DWORD major, minor;
        std::vector<std::u16string> families;
    } cases[] = {
        {"Latin Windows 10", 1252, 10, 0, joined(latin, gothic)},
        {"Latin Windows 7", 1252, 6, 1, joined(joined(latin, gothic), mincho)},
        {"Latin Windows XP", 1252, 5, 1, latin},
        {"Japanese Windows 10", 932, 10, 0, joined(latin, japanese)},
        {"Japanese Windows XP", 932, 5, 1, joined(latin, japanese)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        BecomeMachine(c.codePage, c.major, c.minor);
        std::vector<std::u16string> names;
        for (const Seen& seen : Enumerate(nullptr)) {
            names.push_back(Text(seen.logfont.elfLogFont.lfFaceName));
            EXPECT_EQ(seen.type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        }
        EXPECT_EQ(names, c.families);
    }
}

// A Japanese face answers to either of its names; it is listed under the name asked for.
TEST_F(FontFamilies, AJapaneseFaceAnswersToBothItsNames) {
    const struct {
        const char* machine;
        UINT codePage;
        const char16_t* asked;
        const char16_t* listed;
    } cases[] = {
        {"Japanese", 932, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},
        {"Japanese", 932, u"ms pgothic", u"MS PGothic"},
        {"Japanese", 932, u"@MS Gothic", u"@MS Gothic"},
        {"Latin", 1252, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"},
        {"Latin", 1252, u"MS PGothic", u"MS PGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " " + Narrow(c.asked));
        BecomeMachine(c.codePage, 10, 0);
        const std::vector<Seen> faces = Enumerate(c.asked);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(Text(faces[0].logfont.elfLogFont.lfFaceName), c.listed);
        EXPECT_EQ(faces[0].logfont.elfLogFont.lfCharSet, SHIFTJIS_CHARSET);
    }
}

TEST_F(FontFamilies, EnumeratedLogfontDrawsAtTheEnumeratedSize) {
    const std::vector<Seen> faces = Enumerate(u"Arial");
    ASSERT_EQ(faces.size(), 4u);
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
        {nullptr, 7}, {u"", 7}, {u"Arial", 4}, {u"ARIAL", 4}, {u"ms gothic", 1}, {u"@MS Gothic", 1},
        {u"Ari", 0}, {u"Arial Bold", 0}, {u"MS Shell Dlg", 0}, {u"Liberation Sans", 0}, {u"IPAGothic", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family ? std::string(c.family, c.family + std::char_traits<char16_t>::length(c.family)) : "null");
        int answer = -1;
        EXPECT_EQ(Enumerate(c.family, &answer).size(), c.faces);
        EXPECT_EQ(answer, c.faces ? 7 : 0) << "the callback's last answer";
    }
    const std::vector<Seen> families = Enumerate(nullptr);
    EXPECT_EQ(Text(families[0].logfont.elfLogFont.lfFaceName), u"Arial");
    EXPECT_EQ(families[0].logfont.elfLogFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(Text(families[3].logfont.elfLogFont.lfFaceName), u"MS Gothic");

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
        {u"", DEFAULT_CHARSET,
         {u"Arial", u"Times New Roman", u"Courier New", u"MS Gothic", u"@MS Gothic", u"MS PGothic", u"@MS PGothic"}},
        {u"", SHIFTJIS_CHARSET, {u"MS Gothic", u"@MS Gothic", u"MS PGothic", u"@MS PGothic"}},
        {u"", ANSI_CHARSET, {u"Arial", u"Times New Roman", u"Courier New"}},
        {u"courier new", DEFAULT_CHARSET,
         {u"Courier New", u"Courier New Bold", u"Courier New Italic", u"Courier New Bold Italic"}},
        {u"Arial", SHIFTJIS_CHARSET, {}},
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
