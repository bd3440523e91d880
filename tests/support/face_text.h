// A line of text written through GDI in a font made and deleted for it, as an application writes one.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/gdi/wingdi.h"

namespace tavl::test {

// The weight and slant a font is asked in.
struct FaceStyle {
    LONG weight = FW_NORMAL;
    bool italic = false;
};

// Writes text from (x, y) (the cell's top left) in the face at an em of em units, turned by
// escapement tenths of a degree, in a font of the style made for it and deleted after.
inline void WriteInFace(HDC dc, const char16_t* face, int em, LONG escapement, int x, int y, std::u16string_view text,
                        FaceStyle style = {}) {
    LOGFONTW logfont{};
    logfont.lfHeight = -em;
    logfont.lfEscapement = logfont.lfOrientation = escapement;
    logfont.lfWeight = style.weight;
    logfont.lfItalic = style.italic ? TRUE : FALSE;
    logfont.lfCharSet = DEFAULT_CHARSET;
    for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
    HFONT font = CreateFontIndirectW(&logfont);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size())));
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace tavl::test
