// The printer's own fonts through an application's GDI calls on a printer device context of the
// sample printer: the enumeration lists them beside the installed faces, a font naming one is
// measured by the renderer's advance widths and metrics (with no character boxes, which only a
// TrueType face has), and its text reaches the job with the renderer's font (not a substitute of the
// engine's), also through EMF spooling.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "gr2k/printing/text_print_faces.h"
#include "platform/engine/device_font_control.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/printing/printer_datatype.h"
#include "platform/windows/owner_draw.h"

namespace tavl::gr::test {
namespace {

constexpr char16_t kPrinterFaces[][8] = {u"明朝", u"@明朝", u"ｺﾞｼｯｸ", u"@ｺﾞｼｯｸ"};
constexpr LONG kDeviceEm = 80;  // device pixels; the resident faces are 1,000 units to the em
// The decoded font record of "明朝" at that em, and the run of "明朝A" in it.
constexpr char kMinchoRecord[] = "bytes 0x00 0x80 0x11 flags 0x0008 values 400 0 80 80, 0 12539 face \"明朝\"";
// tdmQualityFuncTextBitmap: the document's text goes as glyph bitmaps.
constexpr uint16_t kTextBitmapSetting = 167;
constexpr char kMinchoRun[] = "glyphs 0050 0050 0000, codes 660E 671D 0041";

struct Listed {
    std::u16string face;
    DWORD type;
    LOGFONTW logfont;
    TEXTMETRICW metrics;
};

int Collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM list) {
    reinterpret_cast<std::vector<Listed>*>(list)->push_back({reinterpret_cast<const char16_t*>(font->lfFaceName), type,
                                                              *font, *metrics});
    return 1;
}

std::vector<Listed> Enumerate(HDC dc, const char16_t* family = u"") {
    LOGFONTW filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    for (size_t i = 0; family[i] && i + 1 < LF_FACESIZE; ++i) filter.lfFaceName[i] = family[i];
    std::vector<Listed> listed;
    EnumFontFamiliesExW(dc, &filter, Collect, reinterpret_cast<LPARAM>(&listed), 0);
    return listed;
}

HFONT MakeFont(const char16_t* face, LONG height, LONG escapement = 0) {
    LOGFONTW logfont{};
    logfont.lfHeight = height;
    logfont.lfEscapement = logfont.lfOrientation = escapement;
    logfont.lfWeight = FW_NORMAL;
    for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&logfont);
}

// The printer's faces reach it by their Shift-JIS names on a Western machine (1252) and on a
// Japanese one (932) alike.
class DeviceFontsPrintTest : public PrintJobTest, public testing::WithParamInterface<UINT> {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        codePage_ = GetACP();
        machine::SetAnsiCodePage(GetParam());
    }
    void TearDown() override {
        machine::SetAnsiCodePage(codePage_);
        PrintJobTest::TearDown();
    }
    // The device mode of the test's text mode, in vector or raster mode.
    DEVMODEW* Options(bool raster = false) {
        devMode_ = DevModeWith({{tavl::test::kImagePrintSetting, raster ? 1 : 0}, {kTextBitmapSetting, textAsBitmap_}});
        return AsDevMode(devMode_);
    }
    HDC Open(bool raster = false) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, Options(raster));
        EXPECT_NE(dc, nullptr) << GetLastError();
        return dc;
    }
    // One page on which draw runs; the decoded job.
    template <typename Draw>
    std::string Print(Draw draw) {
        PrintOnePage(Options(), u"Printer fonts", draw);
        return DecodedJob().text;
    }

    UINT codePage_ = 1252;
    int textAsBitmap_ = 0;
    DriverDevModeBlock devMode_;
};

TEST_P(DeviceFontsPrintTest, APrinterContextListsThePrinterFacesBesideTheInstalledOnes) {
    HDC dc = Open();
    ASSERT_NE(dc, nullptr);
    const std::vector<Listed> listed = Enumerate(dc);
    std::vector<std::u16string> device;
    bool trueType = false;
    for (const Listed& face : listed) {
        if (face.type == TRUETYPE_FONTTYPE) trueType = true;
        if (face.type != DEVICE_FONTTYPE) continue;
        device.push_back(face.face);
        SCOPED_TRACE(device.size());
        // Described at 10 points of the 600-dpi device from the renderer's metrics.
        EXPECT_EQ(face.logfont.lfHeight, -83);
        EXPECT_EQ(face.logfont.lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(face.metrics.tmAscent, 75);
        EXPECT_EQ(face.metrics.tmDescent, 8);
        EXPECT_EQ(face.metrics.tmMaxCharWidth, 83);
        EXPECT_EQ(face.metrics.tmPitchAndFamily & (TMPF_DEVICE | TMPF_TRUETYPE), TMPF_DEVICE);
    }
    EXPECT_TRUE(trueType);
    EXPECT_EQ(device, std::vector<std::u16string>(std::begin(kPrinterFaces), std::end(kPrinterFaces)));
    // A family names one face, without regard to case for Latin letters.
    const std::vector<Listed> mincho = Enumerate(dc, kVerticalMincho);
    ASSERT_EQ(mincho.size(), 1u);
    EXPECT_EQ(mincho[0].type, static_cast<DWORD>(DEVICE_FONTTYPE));
    EXPECT_TRUE(DeleteDC(dc));

    // A raster job has no device fonts, and a memory context never lists them.
    dc = Open(true);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(Enumerate(dc, kMincho).empty());
    EXPECT_TRUE(DeleteDC(dc));
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(Enumerate(memory, kMincho).empty());
    DeleteDC(memory);
}

// The renderer answers half a em for single-byte characters and a whole em for double-byte ones
// (80 and 40 dots at this size); the installed Latin face would give "i" and "W" widths of their own.
TEST_P(DeviceFontsPrintTest, APrinterFaceIsMeasuredByTheRenderer) {
    HDC dc = Open();
    ASSERT_NE(dc, nullptr);
    HFONT font = MakeFont(kMincho, -kDeviceEm);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"iW漢", 3, &size));
    EXPECT_EQ(size.cx, 40 + 40 + 80);
    EXPECT_EQ(size.cy, 80);
    INT widths[3] = {-1, -1, -1};
    ASSERT_TRUE(GetCharWidth32W(dc, u'i', u'k', widths));
    EXPECT_EQ(widths[0], 40);
    EXPECT_EQ(widths[2], 40);
    ASSERT_TRUE(GetCharWidth32W(dc, 0x6F22, 0x6F22, widths));  // 漢
    EXPECT_EQ(widths[0], 80);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmAscent, 72);
    EXPECT_EQ(metrics.tmDescent, 8);
    EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(metrics.tmAveCharWidth, 40);
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_DEVICE);
    // A positive height is the cell, which is the em for these faces.
    HFONT cell = MakeFont(kMincho, kDeviceEm);
    SelectObject(dc, cell);
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"漢", 1, &size));
    EXPECT_EQ(size.cx, 80);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteObject(cell);
    EXPECT_TRUE(DeleteDC(dc));
}

// Character boxes come only from a TrueType face: for the printer's face GetCharABCWidthsW fails,
// as Windows' does, and GetCharWidth32W gives the widths the line prints with; an installed face
// on the same context still has its boxes, each adding up to its width.
TEST_P(DeviceFontsPrintTest, OnlyAnInstalledFaceHasCharacterBoxes) {
    HDC dc = Open();
    ASSERT_NE(dc, nullptr);
    const std::u16string_view line = u"iW漢 100";
    HFONT mincho = MakeFont(kMincho, -kDeviceEm);
    HFONT arial = MakeFont(u"Arial", -kDeviceEm);
    HGDIOBJ old = SelectObject(dc, mincho);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(line.data()), static_cast<int>(line.size()), &size));
    int widths = 0;
    for (const char16_t c : line) {
        ABC box{};
        EXPECT_FALSE(GetCharABCWidthsW(dc, c, c, &box)) << int{c};
        INT width = -1;
        ASSERT_TRUE(GetCharWidth32W(dc, c, c, &width));
        widths += width;
    }
    EXPECT_EQ(widths, size.cx);
    SelectObject(dc, arial);
    for (const char16_t c : line) {
        ABC box{};
        INT width = -1;
        ASSERT_TRUE(GetCharABCWidthsW(dc, c, c, &box)) << int{c};
        ASSERT_TRUE(GetCharWidth32W(dc, c, c, &width));
        EXPECT_EQ(box.abcA + static_cast<int>(box.abcB) + box.abcC, width) << int{c};
    }
    SelectObject(dc, old);
    DeleteObject(mincho);
    DeleteObject(arial);
    EXPECT_TRUE(DeleteDC(dc));
}

// Each line's font record is the renderer's own face: Shift-JIS character set 0x80 with the
// resident faces' pitch and family 0x11, em width and height 80, default character U+30FB. The
// horizontal line is one run whose advances are the renderer's widths; the vertical face's line,
// turned to run down the page, goes character by character at 270 degrees (its height 79 as the
// renderer rounds the turned transform).
TEST_P(DeviceFontsPrintTest, TextInAPrinterFaceReachesTheJobInTheRenderersFont) {
    const std::string job = Print([](HDC dc) {
        HFONT font = MakeFont(kMincho, -kDeviceEm);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_TRUE(TextOutW(dc, 200, 300, u"明朝A", 3));
        HFONT vertical = MakeFont(kVerticalMincho, -kDeviceEm, 2700);
        SelectObject(dc, vertical);
        EXPECT_TRUE(TextOutW(dc, 1000, 300, u"縦書", 2));
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteObject(vertical);
    });
    EXPECT_NE(job.find(kMinchoRecord), std::string::npos) << job;
    EXPECT_NE(job.find(kMinchoRun), std::string::npos);
    EXPECT_NE(job.find("bytes 0x00 0x80 0x11 flags 0x0008 values 400 270 80 79, 0 12539 face \"@明朝\""),
              std::string::npos);
    EXPECT_NE(job.find("code 0x7E26"), std::string::npos);
    EXPECT_NE(job.find("code 0x66F8"), std::string::npos);
}

// Before Windows version 6 the renderer sends faces of outline technologies other than TrueType as
// outlines; its own faces carry that technology but have no outlines to give, so they still go as
// characters there (else their text would be lost).
TEST_P(DeviceFontsPrintTest, APrinterFacePrintsAsCharactersOnOlderWindowsToo) {
    machine::OsVersion xp;
    xp.major = 5;
    xp.minor = 1;
    xp.build = 2600;
    const machine::OsVersion machineVersion = machine::GetOsVersion();
    machine::SetOsVersion(xp);
    const std::string job = Print([](HDC dc) {
        HFONT font = MakeFont(kMincho, -kDeviceEm);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_TRUE(TextOutW(dc, 200, 300, u"明朝A", 3));
        SelectObject(dc, old);
        DeleteObject(font);
    });
    machine::SetOsVersion(machineVersion);
    EXPECT_NE(job.find(kMinchoRecord), std::string::npos) << job;
    EXPECT_NE(job.find(kMinchoRun), std::string::npos);
}

// With the text-as-bitmap option the printer's own face still goes as characters in its font
// selection: the renderer has no glyph bitmaps of it, and its lines would print nothing.
TEST_P(DeviceFontsPrintTest, APrinterFacePrintsAsCharactersWithTextAsBitmaps) {
    textAsBitmap_ = 1;
    const std::string job = Print([](HDC dc) {
        HFONT font = MakeFont(kMincho, -kDeviceEm);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_TRUE(TextOutW(dc, 200, 300, u"明朝A", 3));
        SelectObject(dc, old);
        DeleteObject(font);
    });
    EXPECT_NE(job.find("font selection"), std::string::npos) << job;
    EXPECT_NE(job.find(kMinchoRecord), std::string::npos);
    EXPECT_NE(job.find(kMinchoRun), std::string::npos);
    for (const char* download : {"glyph download", "glyph bitmap", "glyph metrics", "font definition"}) {
        EXPECT_EQ(job.find(download), std::string::npos) << download;
    }
}

// The print processor plays a spooled job on a context of its own: the printer face is found there
// again by its name and realised on that device.
TEST_P(DeviceFontsPrintTest, ASpooledJobUsesThePrinterFaceToo) {
    ASSERT_TRUE(tavl::test::SetPrinterDatatype(setup::kSamplePrinterName, u"NT EMF 1.008"));
    const std::string spooled = Print([](HDC dc) {
        HFONT font = MakeFont(kMincho, -kDeviceEm);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_TRUE(ExtTextOutW(dc, 200, 300, 0, nullptr, u"明朝A", 3, nullptr));
        SelectObject(dc, old);
        DeleteObject(font);
    });
    EXPECT_NE(spooled.find(kMinchoRecord), std::string::npos) << spooled;
    EXPECT_NE(spooled.find(kMinchoRun), std::string::npos);
}

// Where the engine needs a device font's glyphs (a driver's FONTOBJ_cGetGlyphs) it asks the
// renderer, which answers the glyph's metrics and no bits, and has no outlines to give. The device
// keeps its realised fonts until it is disabled.
TEST_P(DeviceFontsPrintTest, TheEngineAsksTheRendererForADeviceFontsGlyphs) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const std::vector<engine::DeviceFace> faces = engine::QueryDeviceFaces(host_.EngineDevice());
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0].faceName, kMincho);
    const engine::TextFontRequest request{kMincho, kDeviceEm, 0, false, false};
    FONTOBJ* font = engine::RealizeDeviceFont(host_.EngineDevice(), faces[0].index, request);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->flFontType, static_cast<FLONG>(FO_TYPE_DEVICE));
    EXPECT_EQ(font->iFace, 1u);
    EXPECT_EQ(FONTOBJ_pifi(font)->jWinPitchAndFamily, 0x11);
    HGLYPH kanji = 0x8ABF;  // the printer's code of 漢
    void* data = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &kanji, &data), 1u);
    const auto* glyph = static_cast<const GLYPHDATA*>(data);
    EXPECT_EQ(glyph->hg, kanji);
    EXPECT_EQ(glyph->fxD, kDeviceEm * 16);
    EXPECT_EQ(glyph->gdf.pgb->sizlBitmap.cx, 0);
    EXPECT_EQ(FONTOBJ_cGetGlyphs(font, FO_PATHOBJ, 1, &kanji, &data), 0u);
    engine::DeleteTextFont(font);  // the device's: left alone
    EXPECT_EQ(engine::RealizeDeviceFont(host_.EngineDevice(), faces[0].index, request), font);
    EXPECT_EQ(engine::RealizeDeviceFont(host_.EngineDevice(), 5, request), nullptr);
}

INSTANTIATE_TEST_SUITE_P(CodePages, DeviceFontsPrintTest, testing::Values(1252u, 932u));

}  // namespace
}  // namespace tavl::gr::test
