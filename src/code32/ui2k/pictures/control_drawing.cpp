// The drawing routines the owner-drawn controls share: text measurement, control device contexts,
// solid rectangles and button faces with their captions.
#include "ui2k/pictures/control_drawing.h"

#include <algorithm>
#include <utility>

#include "common/context/printer_context.h"
#include "common/resources/resource_dlls.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/controls/button_captions.h"
#include "ui2k/pictures/picture_drawing.h"

namespace tavl {
namespace {

constexpr WCHAR kDefaultCaption[] = u"...";
constexpr size_t kButtonCaptionChars = 256;

// A one-pixel line in a system colour from (x0, y0) to (x1, y1), end point excluded.
void EdgeLine(HDC dc, int colourIndex, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// One ring of the bevel: top and left edges in `light`, bottom and right edges in `dark`.
void BevelRing(HDC dc, const RECT& r, int light, int dark) {
    EdgeLine(dc, light, r.left, r.bottom - 2, r.left, r.top);
    EdgeLine(dc, light, r.left, r.top, r.right - 1, r.top);
    EdgeLine(dc, dark, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    EdgeLine(dc, dark, r.right - 1, r.bottom - 1, r.right - 1, r.top - 1);
}

void DrawBevel(HDC dc, RECT& r, bool pressed) {
    BevelRing(dc, r, pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT, pressed ? COLOR_BTNFACE : COLOR_3DDKSHADOW);
    RECT inner = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    BevelRing(dc, inner, pressed ? COLOR_3DDKSHADOW : COLOR_BTNFACE, pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

// The four quarters drawn with the pictures that bits 4-5 (left) and 6-7 (right) of the style name.
void DrawQuadrants(PrinterContext* context, HDC dc, RECT& r, int style) {
    static constexpr uint16_t kLeft[] = {0, 220, 221, 222};
    static constexpr uint16_t kRight[] = {0, 222, 221, 220};
    const uint16_t left = kLeft[style >> 4 & 3], right = kRight[style >> 6 & 3];
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const RECT topLeft = {r.left, r.top, midX, midY}, bottomLeft = {r.left, midY, midX, r.bottom};
    const RECT topRight = {midX, r.top, r.right, midY}, bottomRight = {midX, midY, r.right, r.bottom};
    if (left) {
        DrawPicture(context, dc, &topLeft, 0, 0, left, kPicturePlainCopy);
        DrawPicture(context, dc, &bottomLeft, 0, bottomLeft.bottom - bottomLeft.top, left, 132);
    }
    if (right) {
        DrawPicture(context, dc, &topRight, topRight.right - topRight.left, 0, right, 36);
        DrawPicture(context, dc, &bottomRight, bottomRight.right - bottomRight.left,
                    bottomRight.bottom - bottomRight.top, right, 164);
    }
    r = {r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
}

// "<" or ">" drawn as a filled triangle in a square of the rectangle's width (one pixel narrower on
// the right, and on the left when focused), centred vertically. A button wider than its face is high
// takes a square that leaves a pixel of face above and below the arrow inside the bevel's inner ring
// (the rectangle still holds it), centred on the button, so that the arrow stays inside the face.
void DrawArrow(HDC dc, const RECT& r, bool right, bool focused) {
    constexpr LONG kInnerRingAndMargin = 5;  // the inner ring's two rows, a margin row each side, the end point
    const LONG across = r.left + (focused ? 1 : 0), width = r.right - 1 - across;
    const LONG faceSide = r.bottom - r.top - kInnerRingAndMargin;
    const bool narrow = width <= faceSide;
    const LONG side = narrow ? width : faceSide;
    if (side <= 0) return;
    const LONG left = narrow ? across : (r.left + r.right) / 2 - side / 2;
    const LONG top = (r.top + r.bottom) / 2 - side / 2;
    POINT points[3];
    if (right) points[0] = {left, top}, points[1] = {left, top + side}, points[2] = {left + side, top + side / 2};
    else points[0] = {left + side, top}, points[1] = {left + side, top + side}, points[2] = {left, top + side / 2};
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENUTEXT));
    HPEN pen = CreatePen(PS_SOLID, 1, SetTextColor(dc, 0));
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace

void MeasureText(HDC dc, const WCHAR* text, SIZE* size) {
    if (!size) return;
    if (text) {
        int length = 0;
        while (text[length]) ++length;
        GetTextExtentPoint32W(dc, text, length, size);
        return;
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    *size = {metrics.tmAveCharWidth, metrics.tmHeight};
}

HDC GetControlDC(PrinterContext* context, HWND window) {
    if (context && context->workArea->ui.paintDc) return context->workArea->ui.paintDc;
    HDC dc = window ? GetDC(window) : nullptr;
    RECT client{};
    if (dc && GetClientRect(window, &client)) IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    return dc;
}

void ReleaseControlDC(PrinterContext* context, HWND window, HDC dc) {
    if (context && context->workArea->ui.paintDc) return;
    if (dc) ReleaseDC(window, dc);
}

void FillSolidRect(HDC dc, const RECT* rectangle, COLORREF colour) {
    if (!rectangle) return;
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Rectangle(dc, rectangle->left, rectangle->top, rectangle->right, rectangle->bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

int DrawButtonFace(PrinterContext* context, HWND window, HDC dc, const RECT* rectangle, int style, bool pressed,
                   bool focused) {
    if (!dc || !rectangle) return 0;
    RECT r = *rectangle;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldBrush = SelectObject(dc, face);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    DeleteObject(face);
    if (focused) r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    switch (style & 0x0F) {
        case kButtonFaceBevel: DrawBevel(dc, r, pressed); break;
        case kButtonFaceQuadrants: DrawQuadrants(context, dc, r, style); break;
        default: break;
    }
    int captionWidth = 0;
    if (window) {
        HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
        WCHAR caption[kButtonCaptionChars] = {};
        const uint16_t id = GetButtonCaptionId(context);
        if (id == 0) std::copy(std::begin(kDefaultCaption), std::end(kDefaultCaption), caption);
        else if (id != kNoButtonCaption) LoadDriverString(context, id, caption, kButtonCaptionChars, ExpandValue::No);
        SIZE size{};
        MeasureText(dc, caption, &size);
        captionWidth = size.cx;
        RECT text = {r.left, (r.top + r.bottom - size.cy) / 2, r.right, (r.top + r.bottom + size.cy) / 2};
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        if ((caption[0] == u'<' || caption[0] == u'>') && caption[1] == 0) {
            DrawArrow(dc, r, caption[0] == u'>', focused);
        } else if (!IsWindowEnabled(window)) {
            const COLORREF oldColour = SetTextColor(dc, RGB(255, 255, 255));
            RECT shadow = {text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
            DrawTextW(dc, caption, -1, &shadow, DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawTextW(dc, caption, -1, &text, DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER);
            SetTextColor(dc, oldColour);
        } else {
            DrawTextW(dc, caption, -1, &text, DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER);
        }
        SetBkMode(dc, oldMode);
        if (oldFont) SelectObject(dc, oldFont);
    }
    if (focused) {
        r = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        DrawFocusRect(dc, &r);
    }
    return captionWidth;
}

}  // namespace tavl
