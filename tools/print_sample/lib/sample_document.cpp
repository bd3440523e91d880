// The sample document drawn with GDI calls on a printer device context.
#include "sample_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine_setup.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/owner_draw.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "test_page_print.h"

namespace tavl::sample {
namespace {

constexpr char16_t kDocumentName[] = u"TAVL sample document";

// The printer's device mode with the options set in its public part, as an application sets them.
std::vector<BYTE> DevModeWithOptions(const SampleOptions& options) {
    std::vector<BYTE> bytes = options.baseDevMode;
    if (bytes.empty()) {
        std::u16string name = setup::kSamplePrinterName;
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, nullptr)) return {};
        const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        if (bytes.size() < sizeof(DEVMODEW) || DocumentPropertiesW(nullptr, printer, name.data(),
                                                                   reinterpret_cast<DEVMODEW*>(bytes.data()), nullptr,
                                                                   DM_OUT_BUFFER) != IDOK) {
            bytes.clear();
        }
        ClosePrinter(printer);
    }
    if (bytes.size() < sizeof(DEVMODEW)) return {};
    auto* devMode = reinterpret_cast<DEVMODEW*>(bytes.data());
    if (options.paper) devMode->dmPaperSize = options.paper, devMode->dmFields |= DM_PAPERSIZE;
    if (options.orientation) devMode->dmOrientation = options.orientation, devMode->dmFields |= DM_ORIENTATION;
    if (options.copies) devMode->dmCopies = options.copies, devMode->dmFields |= DM_COPIES;
    if (options.colour) devMode->dmColor = options.colour, devMode->dmFields |= DM_COLOR;
    if (options.duplex) devMode->dmDuplex = options.duplex, devMode->dmFields |= DM_DUPLEX;
    return bytes;
}

// The printable area the pages are laid out for, in millimetres from its top left corner: the
// farthest any page draws (the first page's wave and rules reach 190 mm across, its last rule
// 238 mm down) and a margin; A4 and Letter in portrait hold it.
constexpr double kLayoutWidthMm = 195, kLayoutHeightMm = 245;

// The page in millimetres of the layout: a device context's dots per millimetre, the scale that fits
// the layout into its printable area (1 when it fits, smaller on smaller or landscape paper:
// everything shrinks alike about the area's top left corner) and the printable area's size in dots.
struct Page {
    HDC dc;
    double dotsPerMm;
    double scale;
    int width, height;
    int X(double mm) const { return static_cast<int>(std::lround(mm * scale * dotsPerMm)); }
};

// The page of the device context: its resolution and printable area (GetDeviceCaps).
Page PageOf(HDC dc) {
    const double dotsPerMm = GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    const double scale = dotsPerMm > 0 ? std::min({1.0, width / (kLayoutWidthMm * dotsPerMm),
                                                   height / (kLayoutHeightMm * dotsPerMm)})
                                       : 1.0;
    return Page{dc, dotsPerMm, std::max(scale, 0.01), width, height};
}

// Pens and brushes made for a call and deleted after it.
class Paint {
public:
    Paint(HDC dc, int penWidth, COLORREF penColour, COLORREF brushColour, bool hollow = false)
        : dc_(dc), pen_(penWidth > 0 ? CreatePen(PS_SOLID, penWidth, penColour) : nullptr),
          brush_(hollow ? nullptr : CreateSolidBrush(brushColour)) {
        oldPen_ = SelectObject(dc, pen_ ? pen_ : GetStockObject(NULL_PEN));
        oldBrush_ = SelectObject(dc, brush_ ? brush_ : GetStockObject(NULL_BRUSH));
    }
    ~Paint() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        if (pen_) DeleteObject(pen_);
        if (brush_) DeleteObject(brush_);
    }
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr;
};

bool Bar(const Page& page, double x, double y, double width, double height, COLORREF colour) {
    Paint paint(page.dc, 0, 0, colour);
    return Rectangle(page.dc, page.X(x), page.X(y), page.X(x + width), page.X(y + height));
}

constexpr COLORREF kInk = RGB(30, 40, 90);
constexpr char16_t kLatinFace[] = u"Arial";
constexpr char16_t kJapaneseFace[] = u"MS Gothic";

// A font made for a stretch of text and deleted after it: the face at an em of the given millimetres.
class Font {
public:
    Font(const Page& page, const char16_t* face, double emMm, bool bold = false, LONG escapement = 0) : dc_(page.dc) {
        LOGFONTW logfont{};
        logfont.lfHeight = -page.X(emMm);
        logfont.lfEscapement = logfont.lfOrientation = escapement;
        logfont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        logfont.lfCharSet = DEFAULT_CHARSET;
        for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
        font_ = CreateFontIndirectW(&logfont);
        old_ = SelectObject(dc_, font_);
    }
    ~Font() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

bool Text(const Page& page, double x, double y, std::u16string_view text) {
    return TextOutW(page.dc, page.X(x), page.X(y), reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()));
}

int TextWidth(HDC dc, std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A heading in bold type with a rule under it.
bool Heading(const Page& page, double y, std::u16string_view title) {
    bool drawn;
    {
        Font font(page, kLatinFace, 7, true);
        SetTextColor(page.dc, kInk);
        drawn = Text(page, 20, y, title);
        SetTextColor(page.dc, RGB(0, 0, 0));
    }
    Paint rule(page.dc, page.X(0.5), kInk, 0, true);
    drawn = MoveToEx(page.dc, page.X(20), page.X(y + 11), nullptr) && drawn;
    return LineTo(page.dc, page.width - page.X(20), page.X(y + 11)) && drawn;
}

// Text set in lines of at most the width, broken after a space (Latin) or between any two
// characters (Japanese, which has no spaces); the y of the line after the last.
double Paragraph(const Page& page, double y, const char16_t* face, std::u16string_view text, bool& drawn) {
    Font font(page, face, 3.5);
    const int width = page.width - 2 * page.X(20);
    constexpr double kLineMm = 5.5;
    while (!text.empty()) {
        size_t end = text.size();
        if (TextWidth(page.dc, text) > width) {
            size_t fits = 1;
            while (fits < text.size() && TextWidth(page.dc, text.substr(0, fits + 1)) <= width) ++fits;
            const size_t space = text.substr(0, fits + 1).rfind(u' ');
            end = space != std::u16string_view::npos && space > 0 ? space : fits;
        }
        drawn = Text(page, 20, y, text.substr(0, end)) && drawn;
        text.remove_prefix(end);
        while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
        y += kLineMm;
    }
    return y;
}

constexpr char16_t kLatin[] =
    u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
    u"dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
    u"ea commodo consequat.";
constexpr char16_t kJapanese[] =
    u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
    u"ニャーニャー泣いていた事だけは記憶している。";

bool Paragraphs(const Page& page, double y) {
    SetBkMode(page.dc, TRANSPARENT);
    bool drawn = true;
    const double next = Paragraph(page, y, kLatinFace, kLatin, drawn);
    Paragraph(page, next + 2, kJapaneseFace, kJapanese, drawn);
    return drawn;
}

bool ShapesPage(const Page& page) {
    bool drawn = Heading(page, 20, u"Shapes and lines") && Paragraphs(page, 36);
    {
        Paint paint(page.dc, page.X(0.8), RGB(0, 0, 0), RGB(220, 60, 50));
        drawn = Ellipse(page.dc, page.X(20), page.X(80), page.X(80), page.X(130)) && drawn;
    }
    {
        Paint paint(page.dc, page.X(0.8), RGB(0, 0, 0), RGB(60, 160, 80));
        std::vector<POINT> star;
        for (int i = 0; i < 10; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 5, radius = i % 2 ? 12 : 28;
            star.push_back({page.X(125) + page.X(radius * std::cos(angle)),
                            page.X(105) + page.X(radius * std::sin(angle))});
        }
        drawn = Polygon(page.dc, star.data(), static_cast<int>(star.size())) && drawn;
    }
    {
        Paint paint(page.dc, page.X(1.2), RGB(40, 90, 200), 0, true);
        const POINT wave[] = {{page.X(20), page.X(160)},  {page.X(50), page.X(130)}, {page.X(80), page.X(190)},
                              {page.X(110), page.X(160)}, {page.X(140), page.X(130)}, {page.X(170), page.X(190)},
                              {page.X(190), page.X(160)}};
        drawn = PolyBezier(page.dc, wave, 7) && drawn;
    }
    for (int i = 0; i < 5; ++i) {
        Paint pen(page.dc, page.X(0.2 + i * 0.4), RGB(0, 0, 0), 0, true);
        drawn = MoveToEx(page.dc, page.X(20), page.X(205 + i * 8), nullptr) && drawn;
        drawn = LineTo(page.dc, page.X(190), page.X(205 + i * 8)) && drawn;
    }
    return drawn;
}

// The bundled picture: a landscape of sky, sun, hills and a lake, 24-bit, bottom-up rows.
std::vector<uint8_t> Picture(int width, int height) {
    std::vector<uint8_t> bits(static_cast<size_t>((width * 3 + 3) & ~3) * height);
    const size_t stride = static_cast<size_t>((width * 3 + 3) & ~3);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bits.data() + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / width, fy = static_cast<double>(y) / height;
            const double hill = 0.55 + 0.08 * std::sin(fx * 9) + 0.05 * std::cos(fx * 23);
            double r, g, b;
            if (std::hypot(fx - 0.75, fy - 0.22) < 0.08) {
                r = 255, g = 220, b = 80;
            } else if (fy < hill) {
                r = 110 + 100 * fy, g = 160 + 80 * fy, b = 240;
            } else if (fy < 0.8) {
                r = 50 + 40 * std::sin(fx * 40), g = 130 + 50 * (fy - hill), b = 60;
            } else {
                r = 40, g = 90 + 30 * std::sin(fx * 60 + fy * 30), b = 170;
            }
            row[3 * x] = static_cast<uint8_t>(b);
            row[3 * x + 1] = static_cast<uint8_t>(g);
            row[3 * x + 2] = static_cast<uint8_t>(r);
        }
    }
    return bits;
}

bool PicturePage(const Page& page) {
    bool drawn = Heading(page, 20, u"A picture");
    constexpr int kWidth = 240, kHeight = 160;
    const std::vector<uint8_t> bits = Picture(kWidth, kHeight);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    drawn = StretchDIBits(page.dc, page.X(20), page.X(38), page.X(150), page.X(100), 0, 0, kWidth, kHeight,
                          bits.data(), &info, DIB_RGB_COLORS, SRCCOPY) == kHeight && drawn;
    {
        Paint frame(page.dc, page.X(0.6), RGB(0, 0, 0), 0, true);
        drawn = Rectangle(page.dc, page.X(20), page.X(38), page.X(170), page.X(138)) && drawn;
    }
    return Paragraphs(page, 146) && drawn;
}

// The printer's own faces, which the printer draws: a line in its Mincho face, and one running
// down the page in its vertical Mincho face (turned by 270 degrees, its characters upright).
constexpr char16_t kPrinterMincho[] = u"明朝";
constexpr char16_t kPrinterVerticalMincho[] = u"@明朝";
constexpr LONG kDownThePage = 2700;

bool PrinterFontLines(const Page& page) {
    SetBkMode(page.dc, TRANSPARENT);
    bool drawn;
    {
        Font font(page, kPrinterMincho, 6);
        drawn = Text(page, 20, 135, u"プリンタの明朝体で印刷します。");
    }
    {
        Font font(page, kPrinterVerticalMincho, 6, false, kDownThePage);
        drawn = Text(page, 185, 135, u"縦書きの明朝体です。") && drawn;
    }
    return drawn;
}

bool TablePage(const Page& page) {
    bool drawn = Heading(page, 20, u"A table");
    constexpr int kRows = 8, kColumns = 4;
    const double left = 20, top = 40, cellWidth = 42, cellHeight = 10;
    drawn = Bar(page, left, top, cellWidth * kColumns, cellHeight, RGB(200, 210, 235)) && drawn;
    for (int row = 2; row < kRows; row += 2) {
        drawn = Bar(page, left, top + row * cellHeight, cellWidth * kColumns, cellHeight, RGB(240, 240, 240)) && drawn;
    }
    // Cell texts, each clipped to its cell; the header row on its own background, the figures
    // right-aligned with one advance for every digit and the point's own advance, so that digits
    // and points line up from row to row.
    constexpr const char16_t* kCells[kRows][kColumns] = {
        {u"Item", u"品名", u"Quantity", u"Price"},
        {u"Paper, A4", u"用紙", u"500", u"4.20"},
        {u"Toner cartridge", u"トナー", u"2", u"89.00"},
        {u"Staples", u"ステープル", u"5000", u"3.15"},
        {u"Envelopes, long", u"封筒", u"250", u"12.80"},
        {u"Labels", u"ラベル", u"1200", u"7.45"},
        {u"Drum unit", u"ドラム", u"1", u"145.00"},
        {u"A cell whose text runs over its edge", u"はみ出す文字列の例です", u"123456789012", u"0.99"},
    };
    IntersectClipRect(page.dc, page.X(left), page.X(top), page.X(left + cellWidth * kColumns),
                      page.X(top + cellHeight * kRows));
    SetBkColor(page.dc, RGB(200, 210, 235));
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Font font(page, column == 1 ? kJapaneseFace : kLatinFace, 4, row == 0);
            SetTextColor(page.dc, row == 0 ? kInk : RGB(60, 60, 70));
            const RECT cell{page.X(left + column * cellWidth), page.X(top + row * cellHeight),
                            page.X(left + (column + 1) * cellWidth), page.X(top + (row + 1) * cellHeight)};
            const std::u16string_view text = kCells[row][column];
            const UINT count = static_cast<UINT>(text.size());
            const auto* units = reinterpret_cast<LPCWSTR>(text.data());
            const int x = cell.left + page.X(2), y = cell.top + page.X(2.5);
            if (row > 0 && column >= 2) {
                SIZE point{};
                GetTextExtentPoint32W(page.dc, u".", 1, &point);
                std::vector<INT> advances;
                INT width = 0;
                for (const char16_t c : text) {
                    advances.push_back(c == u'.' ? point.cx : page.X(2.3));
                    width += advances.back();
                }
                const int right = cell.right - page.X(2);
                drawn = ExtTextOutW(page.dc, right - width, y, ETO_CLIPPED, &cell, units, count, advances.data()) && drawn;
            } else {
                drawn = ExtTextOutW(page.dc, x, y, ETO_CLIPPED | (row == 0 ? ETO_OPAQUE : 0u), &cell, units, count,
                                    nullptr) && drawn;
            }
        }
    }
    SetTextColor(page.dc, RGB(0, 0, 0));
    SetBkColor(page.dc, RGB(255, 255, 255));
    SelectClipRgn(page.dc, nullptr);
    drawn = PrinterFontLines(page) && drawn;
    Paint grid(page.dc, page.X(0.3), RGB(0, 0, 0), 0, true);
    for (int row = 0; row <= kRows; ++row) {
        drawn = MoveToEx(page.dc, page.X(left), page.X(top + row * cellHeight), nullptr) && drawn;
        drawn = LineTo(page.dc, page.X(left + cellWidth * kColumns), page.X(top + row * cellHeight)) && drawn;
    }
    for (int column = 0; column <= kColumns; ++column) {
        drawn = MoveToEx(page.dc, page.X(left + column * cellWidth), page.X(top), nullptr) && drawn;
        drawn = LineTo(page.dc, page.X(left + column * cellWidth), page.X(top + cellHeight * kRows)) && drawn;
    }
    return drawn;
}

}  // namespace

bool PrintSampleDocument(const SampleOptions& options, std::string& report) {
    if (!printhost::SetPluginJobFile(kSampleJobFile)) {
        report = printhost::kPluginSettingsRefused;
        return false;
    }
    std::vector<BYTE> devMode = DevModeWithOptions(options);
    if (devMode.empty()) {
        report = "cannot read the printer's device mode";
        return false;
    }
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, reinterpret_cast<DEVMODEW*>(devMode.data()));
    if (!dc) {
        report = "CreateDCW refused the printer";
        return false;
    }
    const Page page = PageOf(dc);
    DOCINFOW info{sizeof(DOCINFOW), kDocumentName, nullptr, nullptr, 0};
    bool printed = StartDocW(dc, &info) > 0;
    for (bool (*draw)(const Page&) : {ShapesPage, PicturePage, TablePage}) {
        if (!printed) break;
        printed = StartPage(dc) > 0;
        const bool drawn = printed && draw(page);
        printed = EndPage(dc) > 0 && drawn;
    }
    printed = (printed ? EndDoc(dc) > 0 : AbortDoc(dc) > 0 && false);
    DeleteDC(dc);
    if (!printed) report = "the document was not printed";
    return printed;
}

}  // namespace tavl::sample
