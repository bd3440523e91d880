/*
 * Draws a small picture of the page with its text or image stamp into the work area's picture
 * buffer. DrawPreview makes a page bitmap, fills it with the background or white, lets
 * DrawTextStamp or DrawImageStamp draw on it by the stamp kind, and copies or ANDs it back. The
 * settings are read through StampKeyData, which gives the setting id for each slot. The buffer's
 * device context must already exist, so a picture has to be drawn into the active buffer first.
 */
#include "ui2k/pictures/stamp_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "common/context/printer_context.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/windows/window_paint_messages.h"
#include "platform/windows/window_placement.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/pictures/picture_resources.h"

namespace tavl {
namespace {

constexpr uint16_t kStampOn = 60;            // tdmFuncSelectWaterMark
constexpr uint16_t kStampKind = 117;         // tdmWmKind
constexpr uint16_t kPaperLengthDots = 47;    // tdmDstPaperLengthDot
constexpr uint16_t kPaperWidthDots = 48;     // tdmDstPaperWidthDot
constexpr uint16_t kResolution = 38;         // tdmDstResolutionW
constexpr int32_t kTextStamp = 1;
constexpr int32_t kImageStamp = 2;
constexpr int kPreviewShortSide = 50;        // pixels of the picture for the paper's shorter side
constexpr int kImagePixelsPerInch = 100;

enum StampEffect : int32_t { kEffectFrame = 1, kEffectCircle = 2, kEffectOutline = 3 };
// Counts the terminating zero; buffers given to Text must hold this many characters.
constexpr size_t kTextChars = 256;

// Sine and cosine of each whole degree times 100, rounded to the nearest integer.
struct AngleTables {
    std::array<int16_t, 360> sine{}, cosine{};
    AngleTables() {
        for (int degree = 0; degree < 360; ++degree) {
            // Sine 30 is stored as 50 and cosine 30 as 87, so values stay within -100 to 100 and
            // products are divided by 100.
            sine[static_cast<size_t>(degree)] = static_cast<int16_t>(std::lround(std::sin(degree * M_PI / 180) * 100));
            cosine[static_cast<size_t>(degree)] = static_cast<int16_t>(std::lround(std::cos(degree * M_PI / 180) * 100));
        }
    }
};
const AngleTables& Angles() {
    static const AngleTables tables;
    return tables;
}

// (x, y) turned by the angle A (degrees) with the tables and integer division.
POINT Turn(POINT p, int angle) {
    const AngleTables& t = Angles();
    const int64_t s = t.sine[static_cast<size_t>(angle)], c = t.cosine[static_cast<size_t>(angle)];
    return {static_cast<LONG>((p.x * c - p.y * s) / 100), static_cast<LONG>((p.x * s + p.y * c) / 100)};
}

// A stamp setting's stored value (positions, effects and styles are stored numbers, not the
// options' ids); 0 when the preview names none.
LONG_PTR Value(PrinterContext* context, const StampKeyData& data, StampKeySlot slot) {
    const uint16_t id = data.keys[slot];
    return id ? GetItemValue(context, id) : 0;
}

void Text(PrinterContext* context, const StampKeyData& data, StampKeySlot slot, WCHAR* buffer) {
    buffer[0] = 0;
    if (const uint16_t id = data.keys[slot]) GetItemText(context, FindSettingItem(context, id), buffer, kTextChars);
    // Ends the text even when it fills the buffer, which the length loop in DrawTextStamp relies
    // on.
    buffer[kTextChars - 1] = 0;
}

// The top-left of one stamp of the extent by the position setting, in the w x h page.
POINT PlaceByPosition(LONG_PTR position, SIZE page, SIZE extent) {
    const LONG centreX = (page.cx - extent.cx) / 2, rightX = page.cx - extent.cx;
    const LONG centreY = (page.cy - extent.cy) / 2, bottomY = page.cy - extent.cy;
    switch (position) {
        case 0: return {centreX, centreY};
        case 2: return {centreX, 0};
        case 4: return {rightX, 0};
        case 8: return {0, bottomY};
        case 16: return {centreX, bottomY};
        case 32: return {rightX, bottomY};
        default: return {0, 0};
    }
}

// The stamps' top-left corners: edge to edge over the page when tiled, else one by the position.
std::vector<POINT> StampPositions(bool tiled, LONG_PTR position, SIZE page, SIZE extent) {
    if (!tiled) return {PlaceByPosition(position, page, extent)};
    std::vector<POINT> positions;
    // The extent is the largest corner coordinate, so a stamp of extent 20 covers 0 to 20 and the
    // next starts at 21.
    for (LONG y = 0; y < page.cy; y += extent.cy + 1) {
        for (LONG x = 0; x < page.cx; x += extent.cx + 1) positions.push_back({x, y});
    }
    return positions;
}

// The text stamp's colour: grey of the density, with the colour setting's components at full.
COLORREF StampColour(LONG_PTR density, LONG_PTR colour) {
    // Density 100 gives black and 0 white; 30 gives 255 * 70 / 100, rounded to 179.
    const int grey = std::clamp(MulDiv(255, 100 - static_cast<int>(std::clamp<LONG_PTR>(density, 0, 100)), 100), 0, 255);
    int r = grey, g = grey, b = grey;
    switch (colour) {
        case 1: r = 255; break;
        case 2: g = 255; break;
        case 3: b = 255; break;
        case 4: g = b = 255; break;
        case 5: r = b = 255; break;
        case 6: r = g = 255; break;
        default: break;
    }
    return RGB(r, g, b);
}

// The font of the preview: the parent window's font with the stamp's face, size, angle and style.
HFONT StampFont(PrinterContext* context, const ControlRecord& control, const StampKeyData& data, int inches) {
    LOGFONTW logfont{};
    HWND parent = control.window ? GetParent(control.window) : nullptr;
    auto font = reinterpret_cast<HGDIOBJ>(parent ? SendMessageW(parent, WM_GETFONT, 0, 0) : 0);
    if (!font || !GetObjectW(font, sizeof logfont, &logfont)) GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logfont, &logfont);
    logfont.lfCharSet = DEFAULT_CHARSET;
    logfont.lfPitchAndFamily = 0;
    WCHAR face[kTextChars];
    Text(context, data, kStampFontName, face);
    std::fill(std::begin(logfont.lfFaceName), std::end(logfont.lfFaceName), u'\0');
    // Copies at most 31 characters, so the last element of lfFaceName stays zero.
    std::copy_n(face, LF_FACESIZE - 1, logfont.lfFaceName);
    const LONG_PTR point = std::clamp<LONG_PTR>(Value(context, data, kStampPointSize), 0, 10000);
    // Scales points to preview pixels: 72 points are 50 pixels on a one-inch paper and 50 / 8 = 6
    // on a short side of eight inches. inches must be at least 1.
    int height = MulDiv(static_cast<int>(point), kPreviewShortSide, 72) / inches;
    const LONG_PTR angle = Value(context, data, kStampAngle);
    // GDI counts the escapement in tenths of a degree, so 45 becomes 450.
    logfont.lfEscapement = static_cast<LONG>(std::clamp<LONG_PTR>(angle, -3600, 3600) * 10);
    // Keeps tiny text from vanishing: at least 3 for turned text and 2 for level text. A height of
    // 0 would also make GDI choose its default size.
    if (height <= 2 && logfont.lfEscapement != 0) height = 3;
    else if (height <= 1) height = 2;
    logfont.lfHeight = height;
    const LONG_PTR style = Value(context, data, kStampFontStyle);
    // Style 1 is bold, 2 italic and 3 both; other values give the plain face.
    logfont.lfWeight = style == 1 || style == 3 ? FW_BOLD : FW_NORMAL;
    logfont.lfItalic = style == 2 || style == 3;
    return CreateFontIndirectW(&logfont);
}

// The text stamp's box (before turning): the measured width or the characters' A+B+C sum with the
// overhangs, whichever is larger, plus 2; the height plus 10. {0, 0} when the text measures empty.
SIZE TextBox(HDC dc, const WCHAR* text, int length) {
    SIZE measured{};
    if (length <= 0 || !GetTextExtentPoint32W(dc, text, length, &measured) || measured.cx <= 0 || measured.cy <= 0)
        return {0, 0};
    int64_t sum = 0;
    int firstA = 0, lastC = 0;
    for (int i = 0; i < length; ++i) {
        ABC box{};
        // If this call fails, for instance for a font that is not TrueType, the box stays zero and
        // the measured width decides.
        GetCharABCWidthsW(dc, text[i], text[i], &box);
        sum += box.abcA + static_cast<int64_t>(box.abcB) + box.abcC;
        if (i == 0) firstA = box.abcA;
        if (i == length - 1) lastC = box.abcC;
    }
    // A negative A or C means the glyph reaches beyond its advance. Subtracting it gives the room
    // back: a first A of -2 widens the sum by 2.
    if (firstA < 0) sum -= firstA;
    if (lastC < 0) sum -= lastC;
    const int64_t width = std::max<int64_t>(measured.cx, sum) + 2;
    return {static_cast<LONG>(std::min<int64_t>(width, 1 << 20)), measured.cy + 10};
}

// Measures the text, works out its turned corners once and then draws text and effect at each
// stamp position. Objects selected into the device context are put back before they are deleted,
// because textDc may be the caller's page.
void DrawTextStamp(PrinterContext* context, const ControlRecord& control, const StampKeyData& data, HDC page,
                   SIZE pageSize, int inches) {
    COLORREF colour = StampColour(Value(context, data, kStampDensity), Value(context, data, kStampColour));
    const bool opaque = Value(context, data, kStampOpaque) != 0;
    // On a palette display the text goes black into a white bitmap and takes its colour at the end.
    HDC textDc = page;
    HBITMAP textBitmap = nullptr;
    HGDIOBJ oldTextBitmap = nullptr;
    const COLORREF wanted = colour;
    // GetNearestColor returns another colour when the device cannot show this one exactly; the
    // text is then built in a separate bitmap.
    if (GetNearestColor(page, colour) != colour) {
        textDc = CreateCompatibleDC(page);
        textBitmap = CreateCompatibleBitmap(page, pageSize.cx, pageSize.cy);
        if (!textDc || !textBitmap) {
            if (textBitmap) DeleteObject(textBitmap);
            if (textDc) DeleteDC(textDc);
            return;
        }
        oldTextBitmap = SelectObject(textDc, textBitmap);
        PatBlt(textDc, 0, 0, pageSize.cx, pageSize.cy, WHITENESS);
        colour = RGB(0, 0, 0);
    }
    const COLORREF oldColour = SetTextColor(textDc, colour);
    const int oldMode = SetBkMode(textDc, TRANSPARENT);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(textDc, pen);
    HFONT font = StampFont(context, control, data, inches);
    HGDIOBJ oldFont = font ? SelectObject(textDc, font) : nullptr;
    const LONG_PTR effect = Value(context, data, kStampEffect);
    // From here to EndPath the text goes into a path instead of onto the bitmap, and StrokePath
    // then draws the glyph outlines with the pen.
    if (effect == kEffectOutline) BeginPath(textDc);

    WCHAR text[kTextChars];
    Text(context, data, kStampText, text);
    int length = 0;
    while (text[length]) ++length;
    const SIZE box = TextBox(textDc, text, length);
    if (box.cx > 0 && box.cy > 0) {
        // The font turns counter-clockwise but Turn goes clockwise, hence 360 minus the angle. The
        // remainders keep the result in 0 to 359: 45 gives 315, -30 gives 30 and 0 gives 0.
        const int turn = static_cast<int>(((360 - (std::clamp<LONG_PTR>(Value(context, data, kStampAngle), -3600, 3600) % 360)) % 360 + 360) % 360);
        // Entries 0 to 3 are the box's corners in drawing order; entry 4 is the point where the
        // text starts.
        POINT corners[5];
        SIZE extent{};
        if (effect == kEffectCircle) {
            // The box sits in the middle of a square and turns about its centre. A box of 40 x 16
            // gives side 52 with k = 6 and j = 18, and the square is the extent at whatever angle.
            const LONG side = std::max(box.cx, box.cy) + 12;
            const LONG k = side / 2 - box.cx / 2, j = side / 2 - box.cy / 2;
            const POINT local[5] = {{k, j}, {k, j + box.cy}, {k + box.cx, j + box.cy}, {k + box.cx, j}, {k + 1, j + 5}};
            for (int i = 0; i < 5; ++i) {
                const POINT turned = Turn({local[i].x - side / 2, local[i].y - side / 2}, turn);
                corners[i] = {turned.x + side / 2, turned.y + side / 2};
            }
            extent = {side, side};
        } else {
            // Turning about the top-left corner can give negative coordinates, so the corners are
            // shifted until the smallest are 0. A box of 40 x 16 turned by 90 reaches x = -16;
            // after the shift its extent is 16 x 40.
            const POINT local[5] = {{0, 0}, {0, box.cy}, {box.cx, box.cy}, {box.cx, 0}, {1, 5}};
            corners[0] = local[0];
            for (int i = 1; i < 5; ++i) corners[i] = Turn(local[i], turn);
            LONG minX = corners[0].x, minY = corners[0].y;
            for (const POINT& p : corners) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            for (POINT& p : corners) {
                p = {p.x - minX, p.y - minY};
                extent = {std::max(extent.cx, p.x), std::max(extent.cy, p.y)};
            }
        }
        const bool tiled = Value(context, data, kStampTiling) != 0;
        if (extent.cx > 0 && extent.cy > 0) {
            for (const POINT& at : StampPositions(tiled, Value(context, data, kStampPosition), pageSize, extent)) {
                TextOutW(textDc, at.x + corners[4].x, at.y + corners[4].y, text, length);
                if (effect == kEffectFrame) {
                    MoveToEx(textDc, at.x + corners[0].x, at.y + corners[0].y, nullptr);
                    // Ending at corner 0 closes the frame.
                    for (int i : {1, 2, 3, 0}) LineTo(textDc, at.x + corners[i].x, at.y + corners[i].y);
                } else if (effect == kEffectCircle) {
                    const LONG midY = at.y + extent.cy / 2;
                    // With the same start and end point, Arc draws the complete ellipse.
                    Arc(textDc, at.x, at.y, at.x + extent.cx, at.y + extent.cy, at.x + extent.cx, midY, at.x + extent.cx, midY);
                }
            }
        }
    }
    if (effect == kEffectOutline) {
        EndPath(textDc);
        StrokePath(textDc);
    }
    SetTextColor(textDc, oldColour);
    SetBkMode(textDc, oldMode);
    if (oldFont) SelectObject(textDc, oldFont);
    if (font) DeleteObject(font);
    // The pen can be deleted only after the old one is back in the device context.
    SelectObject(textDc, oldPen);
    DeleteObject(pen);
    if (textBitmap) {
        HBRUSH brush = CreateSolidBrush(wanted);
        // The brush carries the wanted colour into the pattern operations below, so it must be
        // selected before them.
        HGDIOBJ oldBrush = SelectObject(textDc, brush);
        if (opaque) {
            // Black text on white blackens just the text's pixels on the page; the coloured text
            // is ORed into that space afterwards.
            BitBlt(page, 0, 0, pageSize.cx, pageSize.cy, textDc, 0, 0, SRCAND);
            PatBlt(textDc, 0, 0, pageSize.cx, pageSize.cy, DSTINVERT);
            PatBlt(textDc, 0, 0, pageSize.cx, pageSize.cy, 0x00A000C9u);
            BitBlt(page, 0, 0, pageSize.cx, pageSize.cy, textDc, 0, 0, SRCPAINT);
        } else {
            PatBlt(textDc, 0, 0, pageSize.cx, pageSize.cy, 0x00FA0089u);
            BitBlt(page, 0, 0, pageSize.cx, pageSize.cy, textDc, 0, 0, SRCAND);
        }
        SelectObject(textDc, oldBrush);
        DeleteObject(brush);
        SelectObject(textDc, oldTextBitmap);
        DeleteObject(textBitmap);
        DeleteDC(textDc);
    }
}

// The image's side in picture pixels: its pixels scaled, at 100 pixels per inch, in printer dots,
// then to the picture's scale; at least 1 for a non-empty image. 64-bit throughout.
LONG ImageSide(int64_t pixels, int64_t scale, int64_t resolution, int64_t paperMin) {
    if (pixels <= 0) return 0;
    // At scale 100 and resolution 600, 300 pixels are 300 * 6 = 1800 dots; on a paper of 5000 dots
    // that is 1800 * 50 / 5000 = 18 pixels. The resolution is divided in whole numbers, so 250
    // counts as 2 dots per pixel. paperMin must be above 0, which DrawPreview checks.
    const int64_t dots = (pixels * scale / 100) * (resolution / kImagePixelsPerInch);
    const int64_t side = dots * kPreviewShortSide / paperMin;
    return static_cast<LONG>(std::clamp<int64_t>(side, 1, 1 << 15));
}

void DrawImageStamp(PrinterContext* context, const StampKeyData& data, HDC page, SIZE pageSize, int64_t resolution,
                    int64_t paperMin) {
    WCHAR path[kTextChars];
    Text(context, data, kStampImageFile, path);
    int width = 0, height = 0;
    // Gives null for an empty setting or a refused file, and nothing is drawn. The bitmap returned
    // belongs to this function.
    HBITMAP image = LoadBitmapFile(path, &width, &height);
    if (!image) return;
    const int64_t scale = std::clamp<LONG_PTR>(Value(context, data, kStampImageScale), 0, 100000);
    const SIZE size = {ImageSide(width, scale, resolution, paperMin), ImageSide(height, scale, resolution, paperMin)};
    HDC imageDc = CreateCompatibleDC(page);
    HGDIOBJ oldImage = imageDc ? SelectObject(imageDc, image) : nullptr;
    if (oldImage && size.cx > 0 && size.cy > 0) {
        if (Value(context, data, kStampTiling) != 0) {
            HDC tileDc = CreateCompatibleDC(page);
            HBITMAP tile = CreateCompatibleBitmap(page, size.cx, size.cy);
            HGDIOBJ oldTile = tileDc && tile ? SelectObject(tileDc, tile) : nullptr;
            if (oldTile) {
                // The image is scaled once and the finished tile then copied across the page. Both
                // sides are at least 1 here, so the loops always advance.
                StretchBlt(tileDc, 0, 0, size.cx, size.cy, imageDc, 0, 0, width, height, SRCCOPY);
                for (LONG y = 0; y < pageSize.cy; y += size.cy) {
                    for (LONG x = 0; x < pageSize.cx; x += size.cx) BitBlt(page, x, y, size.cx, size.cy, tileDc, 0, 0, SRCCOPY);
                }
                SelectObject(tileDc, oldTile);
            }
            // Runs outside the check because one of the two may exist when the other could not be
            // made.
            if (tile) DeleteObject(tile);
            if (tileDc) DeleteDC(tileDc);
        } else {
            const POINT at = PlaceByPosition(Value(context, data, kStampPosition), pageSize, size);
            StretchBlt(page, at.x, at.y, size.cx, size.cy, imageDc, 0, 0, width, height, SRCCOPY);
        }
    }
    if (oldImage) SelectObject(imageDc, oldImage);
    if (imageDc) DeleteDC(imageDc);
    DeleteObject(image);
}

}  // namespace

// Draws nothing when the control has no stamp keys, the stamp is off, the paper or resolution
// gives no scale, or no buffer exists.
void DrawPreview(PrinterContext* context, ControlRecord* control, int pageWidth, int pageHeight, const RECT* area) {
    if (!context || !control || !area) return;
    const auto* data = static_cast<const StampKeyData*>(GetKindData(control, kKindDataStampKeys));
    if (!data || GetItemValue(context, kStampOn) == 0) return;
    const auto widthDots = static_cast<uint32_t>(GetItemValue(context, kPaperWidthDots));
    const auto lengthDots = static_cast<uint32_t>(GetItemValue(context, kPaperLengthDots));
    const int64_t paperMin = std::min(widthDots, lengthDots);
    const int64_t resolution = GetItemValue(context, kResolution);
    UiWorkArea& ui = context->workArea->ui;
    HDC buffer = ui.bufferDc;
    // A paper of no size or a resolution of 0 has no scale: nothing is drawn.
    if (paperMin <= 0 || resolution <= 0 || !buffer) return;
    const int w = pageWidth - 2, h = pageHeight - 2;
    if (w <= 0 || h <= 0) return;
    // Centres the page in the area: for an area from 0 to 100 and a page width of 52, w is 50 and
    // left is 50 - 25 - 1 = 24.
    const LONG left = (area->left + area->right) / 2 - w / 2 - 1;
    const LONG top = (area->top + area->bottom) / 2 - h / 2 - (w < h ? 2 : 3);

    HDC page = CreateCompatibleDC(buffer);
    HBITMAP bitmap = page ? CreateCompatibleBitmap(buffer, w, h) : nullptr;
    HGDIOBJ oldBitmap = bitmap ? SelectObject(page, bitmap) : nullptr;
    if (!oldBitmap) {
        if (bitmap) DeleteObject(bitmap);
        if (page) DeleteDC(page);
        return;
    }
    // DrawPicture with picture 0 takes and frees the bitmap held here, so the field is cleared
    // once this function has deleted it.
    ui.pendingBitmap = bitmap;
    const bool opaque = Value(context, *data, kStampOpaque) != 0;
    // An opaque stamp starts from the buffer's pixels and is copied back whole. Otherwise the page
    // starts white, which leaves the buffer unchanged under the final AND.
    if (opaque) BitBlt(page, 0, 0, w, h, buffer, left, top, SRCCOPY);
    else PatBlt(page, 0, 0, w, h, WHITENESS);

    const LONG_PTR kind = GetItemValue(context, kStampKind);
    const SIZE pageSize = {w, h};
    if (kind == kTextStamp) {
        // The paper's short side in whole inches; a paper shorter than an inch counts as one.
        const int inches = static_cast<int>(std::clamp<int64_t>(paperMin / resolution, 1, std::numeric_limits<int>::max()));
        // DrawTextStamp divides by inches, which the clamp above keeps at 1 or more.
        DrawTextStamp(context, *control, *data, page, pageSize, inches);
    } else if (kind == kImageStamp && data->keys[kStampImageFile] != 0) {
        DrawImageStamp(context, *data, page, pageSize, resolution, paperMin);
    }
    // Must use the same mode as the fill above: copying back a white-filled page would wipe out
    // the picture beneath.
    BitBlt(buffer, left, top, w, h, page, 0, 0, opaque ? SRCCOPY : SRCAND);
    SelectObject(page, oldBitmap);
    DeleteObject(bitmap);
    ui.pendingBitmap = nullptr;
    DeleteDC(page);
}

}  // namespace tavl
